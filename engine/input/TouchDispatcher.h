// Read first: hands touches to targeted handlers in priority order.
//
// A touch that begins goes to handlers from the lowest priority number up (equal
// priorities: the one added first). A handler that returns true from
// onTouchBegan claims the touch and gets its moves and its end; when it also
// swallows, handlers after it never see the touch. Handlers added, removed or
// re-prioritised while a touch is being dispatched take effect afterwards.
// Handlers that are Refs are retained while registered.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class Ref;

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
};

class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    void setPriority(TouchHandler* handler, int priority);
    bool hasHandler(const TouchHandler* handler) const;
    int handlerCount() const;

    // Switches all dispatch off (a touch in progress is cancelled).
    void setDispatchEvents(bool on) { _enabled = on; }
    bool isDispatchEvents() const { return _enabled; }

    // Immediate dispatch of one finger's event (location in design space).
    void handleTouch(Phase phase, int id, Vec2 location);
    // Queued for the director's next step (hosts call these from their event loop).
    void queueTouch(Phase phase, int id, Vec2 location);
    void dispatchQueued();
    // Cancels every touch in progress (scene change, app to background).
    void cancelAllTouches();

    struct Entry;  // one registered handler (defined in the source)

private:
    struct Queued {
        Phase phase;
        int id;
        Vec2 location;
    };
    Entry* find(const TouchHandler* handler);
    void applyDeferred();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<std::unique_ptr<Entry>> _toAdd;
    std::vector<Queued> _queue;
    std::vector<Queued> _dispatching;
    std::vector<std::unique_ptr<Touch>> _touches;  // active fingers
    int _depth = 0;
    bool _dirty = false;
    bool _enabled = true;
    unsigned _arrival = 0;
};

}  // namespace engine
