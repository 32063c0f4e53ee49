#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace engine {

// Timed changes of one property of a node. Each takes its start value from the node when it
// starts, so the same action run later or elsewhere starts from wherever that node is then.

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    MoveTo() = default;

protected:
    ~MoveTo() override = default;

private:
    Vec2 start_;
    Vec2 end_;
};

// Moves by an offset. Other changes to the node's position while it runs (another MoveBy, a
// schedule) are kept rather than overwritten, so concurrent relative moves add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& offset);
    bool init(float duration, const Vec2& offset);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    MoveBy() = default;

protected:
    ~MoveBy() override = default;

private:
    Vec2 offset_;
    Vec2 start_;
    Vec2 previous_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    ScaleTo() = default;

protected:
    ~ScaleTo() override = default;

    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

    ScaleBy() = default;

protected:
    ~ScaleBy() override = default;

private:
    float factorX_ = 1;
    float factorY_ = 1;
};

// Turns from the node's rotation taken modulo 360 (sign kept) straight to the target angle,
// never by the shorter way round: RotateTo(1, 360) from 0 is a full clockwise turn.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    RotateTo() = default;

protected:
    ~RotateTo() override = default;

private:
    float start_ = 0;
    float end_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    RotateBy() = default;

protected:
    ~RotateBy() override = default;

private:
    float start_ = 0;
    float degrees_ = 0;
};

// Fades from the opacity the node has when it starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

    FadeTo() = default;

protected:
    ~FadeTo() override = default;

private:
    uint8_t from_ = 255;
    uint8_t to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);
    FadeIn* clone() const override;

    FadeIn() = default;

protected:
    ~FadeIn() override = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);
    FadeOut* clone() const override;

    FadeOut() = default;

protected:
    ~FadeOut() override = default;
};

// Waits; mostly a spacer inside a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    DelayTime* clone() const override;

    DelayTime() = default;

protected:
    ~DelayTime() override = default;
};

}  // namespace engine
