// Read first: the action base classes (see Action.h).
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

float quantizeDuration(float seconds) {
    // Written as a negated test so that NaN gives 0 too, along with zero and negative values.
    if (!(seconds > 0)) return 0;
    // At 60 steps a second, 0.51 s is 30.6 steps and becomes 31; 0.008 s is 0.48 steps and becomes
    // 0.
    return std::round(seconds * kStepsPerSecond) / kStepsPerSecond;
}

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

// _originalTarget is kept, since ActionManager::removeAction uses it to find the slot.
void Action::stop() { _target = nullptr; }

ActionInterval::ActionInterval(float duration) { _duration = quantizeDuration(duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

float ActionInterval::overshoot() const {
    double over = _elapsed - _duration;
    return over > kTimeEpsilon ? static_cast<float>(over) : 0.0f;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1;
    // Within the epsilon of the end, or with no duration, t stays exactly 1, so the last update
    // shows the end state and nothing divides by zero.
    if (_duration > 0 && _elapsed + kTimeEpsilon < _duration)
        t = std::clamp(static_cast<float>(_elapsed / _duration), 0.0f, 1.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

}  // namespace engine
