// Read first: easings reshape the time of an interval action (its progress
// still runs from 0 to 1 over the same duration).
#pragma once
#include "engine/actions/Action.h"

namespace engine {

// Declares a wrapper that owns a reference to one interval action and drives it with altered
// progress. Start, update and stop are handled once in ActionEase; a concrete easing adds a create
// function and its ease() curve. EaseRateAction adds an exponent for the power curves.
// Constructors are protected, so callers go through create.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Borrowed pointer: retain it if it has to outlive this wrapper.
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    explicit ActionEase(ActionInterval* inner);
    // Called by update with t no greater than 1. A curve should map 0 to 0 and 1 to 1 so the inner
    // action starts and lands correctly; in between it may leave that range.
    virtual float ease(float t) const = 0;
    // Retained by the constructor and released by the destructor.
    ActionInterval* _inner;
};

class EaseRateAction : public ActionEase {
protected:
    EaseRateAction(ActionInterval* inner, float rate) : ActionEase(inner), _rate(rate) {}
    // Exponent of the power curves; a rate of 1 leaves progress linear in all three.
    float _rate;
};

// With a rate above 1 it starts slowly: rate 2 turns t = 0.5 into 0.25.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
};

// With a rate above 1 it starts fast: rate 2 turns t = 0.5 into about 0.71.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
};

// Slow start along a quarter cosine; halfway gives about 0.29.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// Fast start along a quarter sine; halfway gives about 0.71.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// Pulls back before moving forward, down to about -0.1 near t = 0.42, so the inner action receives
// negative progress.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

protected:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), _period(period) {}
    float ease(float t) const override;
    // Length of one swing measured in progress, not seconds. It is a divisor, so it must not be
    // zero.
    float _period;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// Very fast start: about 0.97 of the way is covered at t = 0.5.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
