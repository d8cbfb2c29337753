// Read first: easing curves (see EaseActions.h).
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {
// Wraps an interval action and feeds it reshaped progress: ActionEase::update passes t through the
// subclass's ease() and hands the result to the inner action. The wrapper retains the inner
// action, takes over its duration and forwards start and stop to it. Each create returns null for
// a null inner action, otherwise an autoreleased object. The curves are pure functions of t, so
// they can be changed one at a time.
constexpr float kPi = 3.14159265358979323846f;
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner ? inner->getDuration() : 0), _inner(inner) {
    if (_inner) {
        _inner->retain();
        _duration = _inner->getDuration();
    }
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::update(float t) {
    // Progress at or beyond 1 becomes exactly ease(1), so no curve is evaluated past its end;
    // values below 0 are not clamped.
    if (_inner) _inner->update(t >= 1 ? ease(1) : ease(t));
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* a, float rate) { return a ? autoreleased(new EaseIn(a, rate)) : nullptr; }
float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* a, float rate) { return a ? autoreleased(new EaseOut(a, rate)) : nullptr; }
// The reciprocal mirrors EaseIn: with rate 2, t = 0.25 gives 0.5. The rate must not be zero.
float EaseOut::ease(float t) const { return std::pow(t, 1 / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* a, float rate) {
    return a ? autoreleased(new EaseInOut(a, rate)) : nullptr;
}
float EaseInOut::ease(float t) const {
    // Doubling t lets each half run its own curve, meeting at 0.5. With rate 2, t = 0.25 gives
    // 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _rate);
    return 1.0f - 0.5f * std::pow(2 - t, _rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* a) { return a ? autoreleased(new EaseSineIn(a)) : nullptr; }
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* a) { return a ? autoreleased(new EaseSineOut(a)) : nullptr; }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* a) { return a ? autoreleased(new EaseSineInOut(a)) : nullptr; }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

EaseBackOut* EaseBackOut::create(ActionInterval* a) { return a ? autoreleased(new EaseBackOut(a)) : nullptr; }
float EaseBackOut::ease(float t) const {
    const float o = 1.70158f;
    // Shifting t to run from -1 to 0 makes the polynomial end at exactly 1. Halfway it is already
    // about 1.088, which is the overshoot.
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}

EaseBackIn* EaseBackIn::create(ActionInterval* a) { return a ? autoreleased(new EaseBackIn(a)) : nullptr; }
float EaseBackIn::ease(float t) const {
    const float o = 1.70158f;
    // Negative until t reaches o / (o + 1), about 0.63; at t = 0.5 it gives about -0.088.
    return t * t * ((o + 1) * t - o);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* a, float period) {
    return a ? autoreleased(new EaseElasticOut(a, period)) : nullptr;
}
float EaseElasticOut::ease(float t) const {
    // The ends are fixed by hand because at t = 1 the decaying wave can still be off by up to
    // 1/1024.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter-period shift puts the sine at -1 when t is 0, so the curve starts from 0.
    float s = _period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / _period) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* a) { return a ? autoreleased(new EaseBounceOut(a)) : nullptr; }
float EaseBounceOut::ease(float t) const {
    // Four parabolas joined where each reaches 1, since 7.5625 is 2.75 squared. Their low points
    // rise: 0, 0.75, 0.9375, 0.984375. For example, t = 0.5 falls in the second and gives
    // 0.765625.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* a) {
    return a ? autoreleased(new EaseExponentialOut(a)) : nullptr;
}
// The formula alone would stop at about 0.999, so the end is returned as exactly 1.
float EaseExponentialOut::ease(float t) const { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

}  // namespace engine
