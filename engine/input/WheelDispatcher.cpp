// Read first: see WheelDispatcher.h. The list is small (the scroll views on the stage).
#include "engine/input/WheelDispatcher.h"

#include <algorithm>

namespace engine {

// Adding a registered handler again changes nothing, not even its priority; remove it first to
// move it. Only the raw pointer is kept, so the handler must be removed before it is destroyed.
void WheelDispatcher::addHandler(WheelHandler* handler, int priority) {
    if (!handler || hasHandler(handler)) return;
    _handlers.push_back({handler, priority, _arrival++});
    std::stable_sort(_handlers.begin(), _handlers.end(), [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.arrival < b.arrival;
    });
}

void WheelDispatcher::removeHandler(WheelHandler* handler) {
    _handlers.erase(
        std::remove_if(_handlers.begin(), _handlers.end(), [handler](const Entry& e) { return e.handler == handler; }),
        _handlers.end());
}

bool WheelDispatcher::hasHandler(const WheelHandler* handler) const {
    return std::any_of(_handlers.begin(), _handlers.end(), [handler](const Entry& e) { return e.handler == handler; });
}

bool WheelDispatcher::dispatchWheel(Vec2 location, float dx, float dy) {
    // Handlers may add or remove others while being called, which would upset a loop over
    // _handlers itself. One added meanwhile gets its first event with the next dispatch.
    const std::vector<Entry> order = _handlers;
    for (const Entry& e : order) {
        if (!hasHandler(e.handler)) continue;  // removed by an earlier handler
        if (e.handler->onMouseWheel(location, dx, dy)) return true;
    }
    return false;
}

void WheelDispatcher::dispatchQueued() {
    // Swapped into a local list, so wheel events queued by a handler wait for the next call.
    std::vector<Queued> queued;
    queued.swap(_queue);
    for (const Queued& q : queued) dispatchWheel(q.location, q.dx, q.dy);
}

}  // namespace engine
