// Read first: sequences, spawns and repeats (see CompositeActions.h).
//
// Composites work from update(t): they turn t into elapsed seconds and bring
// every part up to that time, finishing parts whose end has passed (update(1),
// then stop). So a part that ends exactly on a step hands over to the next in
// that same step, and a callback that stops the whole action (or removes its
// node) ends the walk at once.
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <utility>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Drops null parts and retains the rest, in place.
std::vector<FiniteTimeAction*> retainAll(std::vector<FiniteTimeAction*> v) {
    // Nulls go before the retain loop, so releaseAll can release each entry without a check.
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    for (FiniteTimeAction* a : v) a->retain();
    return v;
}
void releaseAll(std::vector<FiniteTimeAction*>& v) {
    for (FiniteTimeAction* a : v) a->release();
    v.clear();
}
// The null check matters because Spawn's constructor calls this on the raw list, before retainAll
// has dropped the nulls.
float maxDuration(const std::vector<FiniteTimeAction*>& v) {
    float s = 0;
    for (auto* a : v)
        if (a) s = std::max(s, a->getDuration());
    return s;
}
}  // namespace

// ---- Sequence ---------------------------------------------------------------------

ActionParts::ActionParts(FiniteTimeAction* const* parts, size_t count) {
    // The heap block is sized for the full count, nulls included. _size counts only the parts
    // kept, so it, not count, bounds the valid entries.
    if (count > kInPlace) {
        _heap.resize(count);
        _parts = _heap.data();
    }
    for (size_t i = 0; i < count; ++i)
        if (parts[i]) {
            parts[i]->retain();
            _parts[_size++] = parts[i];
        }
}

ActionParts::~ActionParts() {
    for (size_t i = 0; i < _size; ++i) _parts[i]->release();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

Sequence* Sequence::createFrom(FiniteTimeAction* const* parts, size_t count) {
    auto* s = new Sequence(parts, count);
    s->autorelease();
    return s;
}

Sequence::Sequence(FiniteTimeAction* const* parts, size_t count) : ActionInterval(0), _actions(parts, count) {
    float at = 0;
    for (auto* a : _actions) at += a->getDuration();
    // Set directly, without a second rounding, so the end of the last part and the end of the
    // sequence agree.
    _duration = at;  // exact sum of the (already whole-step) parts
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStart = 0;
    _currentStarted = false;
}

// Walks forward from the current part and may finish several in one call. With parts of 0.5 s and
// 1 s, t = 0.4 means now = 0.6: the first part gets update(1) and stop(), the second starts and is
// shown at (0.6 - 0.5) / 1 = 0.1.
void Sequence::update(float t) {
    float now = t * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        const float start = _currentStart;
        float d = a->getDuration();
        if (!_currentStarted) {
            if (now + kTimeEpsilon < start) break;
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        // A part without duration ends in the same pass it starts. Testing d first also keeps the
        // division below away from zero.
        if (d <= 0 || now + kTimeEpsilon >= start + d) {
            a->update(1);
            // Sequence::stop() has already stopped the current part by then, so going on would
            // stop it twice and advance a finished walk.
            if (!_target) return;  // the part stopped us (and was stopped with us)
            a->stop();
            ++_current;
            _currentStart = start + d;
            _currentStarted = false;
            continue;
        }
        a->update((now - start) / d);
        break;
    }
}

void Sequence::stop() {
    // Only the part under way needs stopping: earlier ones were stopped when they ended, and later
    // ones have not started.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// ---- Spawn ---------------------------------------------------------------------------

Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) {
    auto* s = new Spawn(std::move(actions));
    s->autorelease();
    return s;
}

// The longest part sets the length. It is measured before the list is moved away, and again in the
// body to store it unrounded. _finished takes its size from _actions, so _actions must be declared
// first in the class.
Spawn::Spawn(std::vector<FiniteTimeAction*> actions)
    : ActionInterval(maxDuration(actions)), _actions(retainAll(std::move(actions))), _finished(_actions.size(), 0) {
    _duration = maxDuration(_actions);
}

Spawn::~Spawn() { releaseAll(_actions); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    for (auto* a : _actions) a->startWithTarget(target);
}

void Spawn::update(float t) {
    float now = t * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        // A finished part is not updated again, so it cannot overwrite what a longer part or other
        // code has since set on the node.
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        float d = a->getDuration();
        if (d <= 0 || now + kTimeEpsilon >= d) {
            _finished[i] = 1;
            a->update(1);
            if (!_target) return;
            a->stop();
        } else {
            a->update(now / d);
        }
    }
}

void Spawn::stop() {
    // Parts that ended on their own were stopped then; the marks keep them from being stopped
    // again.
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) {
            _finished[i] = 1;
            _actions[i]->stop();
        }
    ActionInterval::stop();
}

// ---- Repeat ----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat(action, times);
    r->autorelease();
    return r;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), _inner(action), _times(times) {
    _inner->retain();
    // The base constructor rounds its argument; this stores the plain product, so that the last
    // run ends at t = 1.
    _duration = action->getDuration() * times;
}

Repeat::~Repeat() { _inner->release(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

// Runs that have passed are completed one after another in the same call. With an inner action of
// 0.5 s repeated 3 times, t = 0.8 gives now = 1.2: two runs finish, and the third is shown at
// local 0.2, which is 0.4 of its way.
void Repeat::update(float t) {
    float d = _inner->getDuration();
    float now = t * _duration;
    while (_target && _completed < _times) {
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        float local = now - _completed * d;
        if (d <= 0 || local + kTimeEpsilon >= d) {
            _inner->update(1);
            // The inner action may have stopped the whole repeat, in which case stop() has already
            // dealt with the inner one.
            if (!_target) return;
            _inner->stop();
            _innerRunning = false;
            ++_completed;
            // An inner action without duration runs once per update while t is below 1. At t = 1
            // the loop goes on until the remaining runs are done.
            if (d <= 0 && t < 1) break;
            continue;
        }
        _inner->update(local / d);
        break;
    }
}

void Repeat::stop() {
    // Between runs, or after the last, the inner action is already stopped.
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

// ---- RepeatForever ---------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever(action);
    r->autorelease();
    return r;
}

// The base duration is 0, as the loop has no length of its own. Sequence, Spawn and Repeat above
// would therefore treat it as a part that ends at once.
RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0), _inner(action) { _inner->retain(); }

RepeatForever::~RepeatForever() { _inner->release(); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Passes dt straight to the inner action instead of working from a fraction t, and restarts it at
// most once per step.
void RepeatForever::step(float dt) {
    _inner->step(dt);
    // A callback in the inner step may have stopped this action; restarting would then run the
    // inner one on a null target.
    if (!_target) return;
    if (_inner->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0. If a 0.5 s inner action
        // has reached 0.52 s, the 0.02 s left over goes into the next run, so the loop does not
        // drift.
        float over = _inner->overshoot();
        _inner->stop();
        _inner->startWithTarget(_target);
        if (over > 0) _inner->step(over);
    }
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
