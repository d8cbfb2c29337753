// Read first: actions that change one property of their target over a duration.
// "To" actions go to an absolute value, "By" actions add a relative amount to
// the value the target had when the action started.
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Declares timed actions that set a node's position, scale, rotation, opacity, colour or
// visibility, plus a plain delay. Those that depend on the node's earlier state record it in
// startWithTarget, and update then derives the value for progress t from it. Several absolute
// variants derive from the relative one and only convert their goal at start. Objects come from
// the create functions, since the constructors are not public.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    using ActionInterval::ActionInterval;
};

// Each update sets a full position computed from _start, so two such moves on one node overwrite
// each other instead of adding up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    // _delta is the whole displacement; _start is meaningful only after startWithTarget.
    Vec2 _delta, _start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    // The base gets a zero delta for now, because the real one depends on where the target is at
    // start.
    MoveTo(float duration, const Vec2& end) : MoveBy(duration, Vec2()), _end(end) {}
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), _endX(sx), _endY(sy) {}
    // The end values are absolute scales here, but ScaleBy stores factors in the same fields.
    float _endX, _endY, _startX = 1, _startY = 1, _deltaX = 0, _deltaY = 0;
};

// Inherits update unchanged; only the start differs, turning factors into deltas. Factor 1 changes
// nothing.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    using ScaleTo::ScaleTo;
};

// Turns the shorter way round to an absolute angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), _end(degrees) {}
    // _start and _delta are folded angles set at start, so they may differ from the node's own
    // rotation value by whole turns.
    float _end, _start = 0, _delta = 0;
};

// Keeps the full signed angle: 720 makes two complete turns, where RotateTo would take the
// shortest path.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), _delta(degrees) {}
    float _delta, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), _end(opacity) {}
    // The 255 is replaced by the target's opacity at start.
    uint8_t _end, _start = 255;
};

// Opacity from 0 up to 255.
class FadeIn : public ActionInterval {
public:
    // Does not continue from the current opacity: a half-transparent target drops to near 0 first.
    // Use FadeTo to go on from the present value.
    static FadeIn* create(float duration);
    void update(float t) override;

protected:
    using ActionInterval::ActionInterval;
};

// Opacity from 255 down to 0.
class FadeOut : public ActionInterval {
public:
    // Likewise begins at full opacity, even for a target that was already partly faded.
    static FadeOut* create(float duration);
    void update(float t) override;

protected:
    using ActionInterval::ActionInterval;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, Color3B to) : ActionInterval(duration), _end(to) {}
    // _start is overwritten with the target's colour when the action starts.
    Color3B _end, _start;
};

// The same struct holds offsets from the start position for BezierBy and absolute positions for
// BezierTo. The end position is the first member, which matters when filling it with a brace list.
struct BezierConfig {
    Vec2 endPosition;
    // Control points bend the path; the curve does not in general pass through them.
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// A cubic curve relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float duration, const BezierConfig& c) : ActionInterval(duration), _config(c) {}
    // Offsets as used by update. BezierTo rewrites them at each start.
    BezierConfig _config;
    Vec2 _start;
};

// A cubic curve through absolute control points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

protected:
    BezierTo(float duration, const BezierConfig& c) : BezierBy(duration, c), _absolute(c) {}
    // The caller's absolute points, kept unchanged so that the offsets can be derived again.
    BezierConfig _absolute;
};

// Hops `jumps` times along a straight move by `delta`.
class JumpBy : public ActionInterval {
public:
    // The height is the peak of each hop above the straight line, not above the start. With 0
    // jumps the move is simply straight.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float d, Vec2 delta, float h, int j) : ActionInterval(d), _delta(delta), _height(h), _jumps(j) {}
    Vec2 _delta, _start;
    float _height;
    int _jumps;
};

// Shows and hides the target `blinks` times; restores visibility when stopped.
class Blink : public ActionInterval {
public:
    // With a count of 0 or less, update leaves visibility alone.
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink(float d, int blinks) : ActionInterval(d), _blinks(blinks) {}
    int _blinks;
    // Visibility at start, restored at the end and on stop, so a target that was hidden ends up
    // hidden again.
    bool _wasVisible = true;
};

}  // namespace engine
