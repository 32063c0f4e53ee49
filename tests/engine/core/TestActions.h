#pragma once

#include <functional>

#include "engine/core/Action.h"

// Minimal actions for exercising the action machinery without the action library.
namespace core_test {

class Call : public engine::ActionInstant {
public:
    static Call* create(std::function<void()> fn) {
        auto* action = new Call();
        action->fn_ = std::move(fn);
        action->autorelease();
        return action;
    }
    Call* clone() const override { return create(fn_); }
    void update(float) override { fn_(); }

private:
    std::function<void()> fn_;
};

// Records every progress value it is given.
class Probe : public engine::ActionInterval {
public:
    static Probe* create(float duration, std::function<void(float)> fn) {
        auto* action = new Probe();
        action->initWithDuration(duration);
        action->fn_ = std::move(fn);
        action->autorelease();
        return action;
    }
    Probe* clone() const override { return create(duration_, fn_); }
    void update(float t) override { fn_(t); }

private:
    std::function<void(float)> fn_;
};

}  // namespace core_test
