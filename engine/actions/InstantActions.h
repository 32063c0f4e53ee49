#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace engine {

// Actions that happen at once: run alone they fire at the next action step; inside a Sequence,
// when the Sequence's time reaches them.

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    CallFunc* clone() const override;
    void update(float progress) override;

    CallFunc() = default;

protected:
    ~CallFunc() override = default;

private:
    std::function<void()> callback_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    void update(float progress) override;

    CallFuncN() = default;

protected:
    ~CallFuncN() override = default;

private:
    std::function<void(Node*)> callback_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    void update(float progress) override;

    Show() = default;

protected:
    ~Show() override = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    void update(float progress) override;

    Hide() = default;

protected:
    ~Hide() override = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    void update(float progress) override;

    ToggleVisibility() = default;

protected:
    ~ToggleVisibility() override = default;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float progress) override;

    Place() = default;

protected:
    ~Place() override = default;

private:
    Vec2 position_;
};

// Takes the node out of its parent; with cleanup its actions (this one and the Sequence that
// may be running it included) and schedules stop.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float progress) override;

    RemoveSelf() = default;

protected:
    ~RemoveSelf() override = default;

private:
    bool cleanup_ = true;
};

}  // namespace engine
