// Read first: named notifications (see NotificationCenter.h).
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Keeps one list of observers and calls those whose name matches, in the order they registered.
// Removal has two stages: an entry is marked first, and erased at once only when no post is
// running; otherwise the outermost post erases it as it ends. Look-ups and counts skip marked
// entries, so a removal shows immediately to callers. Targets are compared by address and never
// dereferenced here.
NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter* center = new NotificationCenter();  // lives to the end of the process
    return *center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback fn) {
    if (hasObserver(target, name)) return;
    _observers.push_back(Observer{target, name, std::move(fn)});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : _observers)
        if (o.target == target && o.name == name) o.removed = true;
    if (!_posting)
        _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](auto& o) { return o.removed; }),
                         _observers.end());
}

void NotificationCenter::removeAllObservers(const void* target) {
    // Remembers whether a mark was set, so a target without observers costs no erase pass.
    bool any = false;
    for (auto& o : _observers)
        if (o.target == target) {
            o.removed = true;
            any = true;
        }
    if (any && !_posting)
        _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](auto& o) { return o.removed; }),
                         _observers.end());
}

void NotificationCenter::postNotification(const std::string& name, intptr_t object) {
    // Observers are copied so a callback may add or remove observers (or
    // delete its own target) safely; removed ones are skipped.
    std::vector<std::pair<const void*, Callback>> calls;
    for (auto& o : _observers)
        if (!o.removed && o.name == name) calls.emplace_back(o.target, o.fn);
    // A counter rather than a flag, because a callback may post again: the inner post brings it
    // from 2 back to 1 and leaves the sweep to the outer one.
    ++_posting;
    for (auto& c : calls) {
        bool stillThere = false;
        // The list is asked again before each call: if the first callback removes the second
        // observer, the second copy finds no live entry and is not run.
        for (auto& o : _observers)
            if (o.target == c.first && o.name == name && !o.removed) {
                stillThere = true;
                break;
            }
        if (stillThere) c.second(object);
    }
    --_posting;
    if (!_posting)
        _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](auto& o) { return o.removed; }),
                         _observers.end());
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    for (auto& o : _observers)
        if (!o.removed && o.target == target && o.name == name) return true;
    return false;
}

int NotificationCenter::observerCount() const {
    int n = 0;
    for (auto& o : _observers) n += o.removed ? 0 : 1;
    return n;
}

void NotificationCenter::clear() {
    // Marking makes the calls still waiting in a running post fail their look-up.
    if (_posting) {
        for (auto& o : _observers) o.removed = true;
    } else {
        _observers.clear();
    }
}

}  // namespace engine
