// Read first: the mouse wheel (and two-finger scrolling on a touchpad), for hosts that
// have one. A wheel event carries the pointer's place (design space) and how far the
// wheel turned: dy > 0 away from the user ("up"), dx > 0 to the right, in notches. It
// goes to the handlers from the lowest priority number up; the first that takes it
// (returns true) ends its dispatch. Handlers removed during a dispatch are not called.
#pragma once
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    // True when the handler used the event.
    virtual bool onMouseWheel(Vec2 location, float dx, float dy) = 0;
};

class WheelDispatcher {
public:
    void addHandler(WheelHandler* handler, int priority);
    void removeHandler(WheelHandler* handler);
    void removeAllHandlers() { _handlers.clear(); }
    bool hasHandler(const WheelHandler* handler) const;
    int handlerCount() const { return static_cast<int>(_handlers.size()); }
    // Immediate dispatch; false when nobody took it.
    bool dispatchWheel(Vec2 location, float dx, float dy);
    // Queued for the director's next step (hosts call this from their event loop).
    void queueWheel(Vec2 location, float dx, float dy) { _queue.push_back({location, dx, dy}); }
    void dispatchQueued();

private:
    struct Entry {
        WheelHandler* handler;
        int priority;
        unsigned arrival;
    };
    struct Queued {
        Vec2 location;
        float dx, dy;
    };
    std::vector<Entry> _handlers;  // sorted by priority, then arrival
    std::vector<Queued> _queue;
    unsigned _arrival = 0;
};

}  // namespace engine
