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

// The parts of a sequence, retained (null parts are dropped). A few are kept in place, so
// the usual sequence (a move, a pause, a callback) allocates nothing for its list.
class ActionParts {
public:
    ActionParts(FiniteTimeAction* const* parts, size_t count);
    ~ActionParts();
    ActionParts(const ActionParts&) = delete;
    ActionParts& operator=(const ActionParts&) = delete;
    size_t size() const { return _size; }
    FiniteTimeAction* operator[](size_t i) const { return _parts[i]; }
    FiniteTimeAction* const* begin() const { return _parts; }
    FiniteTimeAction* const* end() const { return _parts + _size; }

private:
    static constexpr size_t kInPlace = 4;
    FiniteTimeAction* _inPlace[kInPlace];
    std::vector<FiniteTimeAction*> _heap;
    FiniteTimeAction** _parts = _inPlace;
    size_t _size = 0;
};

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        FiniteTimeAction* const parts[] = {first, rest...};
        return createFrom(parts, 1 + sizeof...(rest));
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    static Sequence* createFrom(FiniteTimeAction* const* parts, size_t count);
    Sequence(FiniteTimeAction* const* parts, size_t count);
    ActionParts _actions;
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
