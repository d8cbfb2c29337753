// Read first: the base classes of every action.
//
// An action changes its target node over time. The action manager steps it
// once a frame with the frame's dt; an action run during frame f is first
// stepped in frame f + 1, so one of duration d finishes in frame
// f + round(d * 60). Durations are kept in whole frames for that reason.
//
//   Action            step(dt) / isDone() / stop(), a tag
//   FiniteTimeAction  has a duration; update(t) shows the state at t in [0, 1]
//   ActionInterval    takes its duration to finish (moves, fades, sequences)
//   ActionInstant     finishes in the step it starts (show, callbacks)
#pragma once
#include "engine/core/Constants.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallObjectPool.h"
#include <cstddef>

namespace engine {

class Node;

// Durations are rounded to whole steps (kStepsPerSecond, Constants.h).
// Slack when comparing accumulated step times with a duration.
constexpr float kTimeEpsilon = 1e-4f;

// Rounds a duration to whole steps of 1/60 s (never negative).
float quantizeDuration(float seconds);

// Adds delta to the number of action slots that hold an action with the tag (kept by
// ActionManager.cpp, read with ActionManager::slotsWithTag).
void countTaggedSlots(int tag, int delta);

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Actions come and go by the dozen each frame: their memory is recycled.
    static void* operator new(std::size_t size) { return smallpool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { smallpool::release(block, size); }

    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is let go.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt) {}
    // The state at fraction t of the way (0 = start, 1 = end).
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    // A tag changed while the action runs moves it between the manager's tag counts.
    void setTag(int tag) {
        if (_slots) {
            countTaggedSlots(_tag, -_slots);
            countTaggedSlots(tag, _slots);
        }
        _tag = tag;
    }
    int getTag() const { return _tag; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;

private:
    // Bookkeeping of the action manager: the first tick this action may step in.
    friend class ActionManager;
    unsigned long long _startTick = 0;
    int _slots = 0;  // the nodes' action slots that hold this action
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }
    // Time stepped past the end (carried into the next run of a repeat).
    float overshoot() const;

protected:
    explicit ActionInterval(float duration);
    double _elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;

protected:
    bool _done = false;
};

}  // namespace engine
