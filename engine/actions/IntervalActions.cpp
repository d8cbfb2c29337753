// Read first: property actions over a duration (see IntervalActions.h).
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Animates node properties by recording a starting value in startWithTarget and computing each
// update from that value and the progress t. Nothing is accumulated from frame to frame, so
// rounding errors do not build up and a given t gives the same result. Start must therefore come
// before update. Most "To" actions work out their relative change at start, when the target's
// current value is known. The create functions return autoreleased objects.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

DelayTime* DelayTime::create(float d) { return autoreleased(new DelayTime(d)); }

// ---- move ----
MoveBy* MoveBy::create(float d, const Vec2& delta) { return autoreleased(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The target is read directly, so it must not be null at start, although update tolerates a
    // missing one.
    _start = target->getPosition();
}
void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveTo* MoveTo::create(float d, const Vec2& p) { return autoreleased(new MoveTo(d, p)); }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base start, which fills in _start. It is recomputed on each start, so
    // running the action again from its end point moves nothing.
    _delta = _end - _start;
}

// ---- scale ----
ScaleTo* ScaleTo::create(float d, float s) { return autoreleased(new ScaleTo(d, s, s)); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // Axes are independent: going from 1 to 3 on x gives a delta of 2, whatever y does.
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}
void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(_startX + _deltaX * t);
    _target->setScaleY(_startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float d, float s) { return autoreleased(new ScaleBy(d, s, s)); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) { return autoreleased(new ScaleBy(d, sx, sy)); }
void ScaleBy::startWithTarget(Node* target) {
    // Skips ScaleTo's start on purpose: that one would treat the factors as absolute scales.
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // _endX/_endY hold the factors.
    _deltaX = _startX * _endX - _startX;
    // A start of 2 with factor 1.5 gives a delta of 1 and ends at 3. A start of 0 stays 0 for any
    // finite factor.
    _deltaY = _startY * _endY - _startY;
}

// ---- rotate ----
RotateTo* RotateTo::create(float d, float deg) { return autoreleased(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, leaving a value between -360 and 360; the next two lines fold it into
    // -180 to 180. For example, 270 becomes -90.
    _start = std::fmod(target->getRotation(), 360.0f);
    if (_start > 180) _start -= 360;
    if (_start < -180) _start += 360;
    _delta = _end - _start;
    // Picks the shorter way: from 170 to -170 the raw delta is -340, which becomes 20, so the turn
    // ends at 190, the same angle. One correction is enough while _end lies within -360 to 360.
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::create(float d, float deg) { return autoreleased(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not folded to one turn as in RotateTo, because the relative angle may span several turns.
    _start = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

// ---- fade ----
FadeTo* FadeTo::create(float d, uint8_t o) { return autoreleased(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step where a bare cast would truncate: from 0 to 255 at t = 0.5, 127.5
    // becomes 128.
    if (_target) _target->setOpacity(static_cast<uint8_t>(std::lround(lerp(_start, _end, t))));
}

FadeIn* FadeIn::create(float d) { return autoreleased(new FadeIn(d)); }
void FadeIn::update(float t) {
    // Uses fixed ends and needs no recorded start, so the target's earlier opacity has no effect.
    if (_target) _target->setOpacity(static_cast<uint8_t>(std::lround(255 * t)));
}

FadeOut* FadeOut::create(float d) { return autoreleased(new FadeOut(d)); }
void FadeOut::update(float t) {
    if (_target) _target->setOpacity(static_cast<uint8_t>(std::lround(255 * (1 - t))));
}

// ---- tint ----
TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return autoreleased(new TintTo(d, Color3B(r, g, b)));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    // Each channel is interpolated and rounded on its own, always from the recorded colour rather
    // than from the last one set.
    auto ch = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    _target->setColor(Color3B(ch(_start.r, _end.r), ch(_start.g, _end.g), ch(_start.b, _end.b)));
}

// ---- bezier ----
namespace {
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve starts at
    // a, ends at d, and is only pulled towards b and c.
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float d, const BezierConfig& c) { return autoreleased(new BezierBy(d, c)); }
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void BezierBy::update(float t) {
    if (!_target) return;
    const BezierConfig& c = _config;
    // The first point is 0 because the configured points are offsets; _start is added at the end.
    float x = bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
    _target->setPosition(_start + Vec2(x, y));
}

BezierTo* BezierTo::create(float d, const BezierConfig& c) { return autoreleased(new BezierTo(d, c)); }
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Rewrites the offsets from the untouched _absolute on each start, so a repeat from another
    // place still reaches the same end. Starting at x = 10, an end of 50 becomes an offset of 40.
    _config.controlPoint1 = _absolute.controlPoint1 - _start;
    _config.controlPoint2 = _absolute.controlPoint2 - _start;
    _config.endPosition = _absolute.endPosition - _start;
}

// ---- jump ----
JumpBy* JumpBy::create(float d, const Vec2& delta, float h, int jumps) {
    return autoreleased(new JumpBy(d, delta, h, jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void JumpBy::update(float t) {
    if (!_target) return;
    // Position inside the current hop, 0 to 1. With 2 jumps, t = 0.25 gives 0.5, the top of the
    // first hop.
    float frac = std::fmod(t * _jumps, 1.0f);
    // Forces the hop height to 0 at the end, so the target lands exactly on _start + _delta when t
    // is 1.
    if (t >= 1) frac = 0;
    // This parabola is 0 at both ends of a hop and equals _height in the middle, where 4 * 0.5 *
    // 0.5 is 1.
    float y = _height * 4 * frac * (1 - frac);
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + y));
}

// ---- blink ----
Blink* Blink::create(float d, int blinks) { return autoreleased(new Blink(d, blinks)); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _wasVisible = target->isVisible();
}
void Blink::update(float t) {
    if (!_target || _blinks <= 0) return;
    // The end is handled apart because the remainder below could fall in either half of a slice
    // there.
    if (t >= 1) {
        _target->setVisible(_wasVisible);
        return;
    }
    // Each slice is hidden first, then visible. With 2 blinks a slice is 0.5, so the target is
    // hidden up to t = 0.25 and shown after it until 0.5. The check for _blinks above keeps this
    // from dividing by zero.
    float slice = 1.0f / _blinks;
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}
void Blink::stop() {
    // An interrupted blink may be in its hidden half, so the recorded visibility is put back here
    // as well, before the base stop runs.
    if (_target) _target->setVisible(_wasVisible);
    ActionInterval::stop();
}

}  // namespace engine
