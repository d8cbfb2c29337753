// Read first: Back / menu key dispatch (see KeypadDispatcher.h).
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    if (!handler) return;
    removeHandler(handler);
    _handlers.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), handler), _handlers.end());
}

bool KeypadDispatcher::dispatchKey(Key key) {
    if (_handlers.empty()) return false;
    KeypadHandler* top = _handlers.back();
    // The handler may close (and free) its own layer; keep it alive for the call.
    Ref* ref = dynamic_cast<Ref*>(top);
    if (ref) ref->retain();
    if (key == Key::Back) top->keyBackClicked();
    else top->keyMenuClicked();
    if (ref) ref->release();
    return true;
}

void KeypadDispatcher::dispatchQueued() {
    if (_queue.empty()) return;
    std::vector<Key> keys;
    keys.swap(_queue);
    for (Key k : keys) dispatchKey(k);
}

}  // namespace engine
