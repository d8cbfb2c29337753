// Read first: actions made of actions.
//   Sequence       one after another; an instant one fires in the very step its turn comes
//   Spawn          all at once; lasts as long as the longest
//   Repeat         an action `times` times in a row
//   RepeatForever  an action again and again until stopped
// The parts are retained by the composite. A part must not run anywhere else.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // The list is taken over (null parts are dropped), so building a sequence
    // costs one list, not a copy of it.
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    std::vector<FiniteTimeAction*> _actions;
    size_t _current = 0;
    float _currentStart = 0;  // when the current part starts (sum of the parts before it)
    bool _currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);
    std::vector<FiniteTimeAction*> _actions;
    std::vector<char> _finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* _inner;
    unsigned _times;
    unsigned _completed = 0;
    bool _innerRunning = false;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

protected:
    explicit RepeatForever(ActionInterval* action);
    ActionInterval* _inner;
};

}  // namespace engine
