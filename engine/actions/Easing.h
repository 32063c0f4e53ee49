#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace engine {

// Runs an interval action over the same duration with its progress reshaped. Progress 0 and 1
// always map to exactly 0 and 1, so the action starts where it would and lands on its target.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    ActionEase* clone() const override = 0;

protected:
    bool initWithAction(ActionInterval* action);
    // The reshaped progress for 0 < t < 1.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

// Eases shaped by an exponent.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }
    EaseRateAction* clone() const override = 0;

protected:
    bool initWithAction(ActionInterval* action, float rate);

    float rate_ = 1;
};

// t^rate: starts slowly.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseIn* clone() const override;

    EaseIn() = default;

protected:
    ~EaseIn() override = default;
    float ease(float t) const override;
};

// t^(1/rate): ends slowly.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseOut* clone() const override;

    EaseOut() = default;

protected:
    ~EaseOut() override = default;
    float ease(float t) const override;
};

// Slow at both ends: t^rate on the first half, mirrored on the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseInOut* clone() const override;

    EaseInOut() = default;

protected:
    ~EaseInOut() override = default;
    float ease(float t) const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialIn* clone() const override;

    EaseExponentialIn() = default;

protected:
    ~EaseExponentialIn() override = default;
    float ease(float t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialOut* clone() const override;

    EaseExponentialOut() = default;

protected:
    ~EaseExponentialOut() override = default;
    float ease(float t) const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialInOut* clone() const override;

    EaseExponentialInOut() = default;

protected:
    ~EaseExponentialInOut() override = default;
    float ease(float t) const override;
};

// Pulls back a little before setting off.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseBackIn* clone() const override;

    EaseBackIn() = default;

protected:
    ~EaseBackIn() override = default;
    float ease(float t) const override;
};

// Overshoots the target a little and settles back onto it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseBackOut* clone() const override;

    EaseBackOut() = default;

protected:
    ~EaseBackOut() override = default;
    float ease(float t) const override;
};

}  // namespace engine
