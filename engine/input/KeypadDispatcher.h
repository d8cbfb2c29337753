// Read first: the Back key (and the menu key) go to the topmost keypad-enabled
// handler, i.e. the one that registered last and is still on the stage.
#pragma once
#include <vector>

namespace engine {

class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    enum class Key { Back, Menu };

    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    void removeAllHandlers() { _handlers.clear(); }
    int handlerCount() const { return static_cast<int>(_handlers.size()); }

    // Immediate dispatch; false when nobody listens.
    bool dispatchKey(Key key);
    void queueKey(Key key) { _queue.push_back(key); }
    void dispatchQueued();

private:
    std::vector<KeypadHandler*> _handlers;
    std::vector<Key> _queue;
};

}  // namespace engine
