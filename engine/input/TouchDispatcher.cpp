// Read first: targeted touch dispatch (see TouchDispatcher.h).
//
// While a touch is being dispatched the handler list is frozen: additions wait
// in _toAdd, removals only mark their entry, and both are applied when the
// outermost dispatch returns. Entries sit behind unique_ptr so their address
// never changes.
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

struct TouchDispatcher::Entry {
    TouchHandler* handler;
    Ref* ref;  // retained when the handler is a Ref
    int priority;
    bool swallows;
    unsigned arrival;
    // Set instead of erasing, so indexes and Entry pointers in a running dispatch stay valid until
    // applyDeferred drops the entry.
    bool removed = false;
    // Ids of the touches this handler took in onTouchBegan; later phases reach only handlers that
    // hold the id here.
    std::vector<int> claimed;
    bool claims(int id) const { return std::find(claimed.begin(), claimed.end(), id) != claimed.end(); }
    void unclaim(int id) { claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end()); }
};

namespace {
// Holds one extra reference for the length of a handler call and drops it on every way out of the
// loop body, continue and break included. Null is accepted, for handlers that are not Refs.
struct KeepAlive {
    Ref* r;
    explicit KeepAlive(Ref* ref) : r(ref) {
        if (r) r->retain();
    }
    ~KeepAlive() {
        if (r) r->release();
    }
};
bool byPriority(const std::unique_ptr<TouchDispatcher::Entry>&, const std::unique_ptr<TouchDispatcher::Entry>&);
}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() { removeAllHandlers(); }

// Entries marked as removed are passed over, so a handler taken out and added again within one
// dispatch gets a fresh entry with no claims.
TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) {
    for (auto& e : _entries)
        if (e->handler == handler && !e->removed) return e.get();
    for (auto& e : _toAdd)
        if (e->handler == handler && !e->removed) return e.get();
    return nullptr;
}

// A handler that is already registered keeps its priority and swallow flag; the second call does
// nothing.
void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler || find(handler)) return;
    auto e = std::make_unique<Entry>();
    e->handler = handler;
    e->ref = dynamic_cast<Ref*>(handler);
    if (e->ref) e->ref->retain();
    e->priority = priority;
    e->swallows = swallows;
    e->arrival = ++_arrival;
    if (_depth > 0) {
        _toAdd.push_back(std::move(e));
        _dirty = true;
    } else {
        _entries.push_back(std::move(e));
        std::stable_sort(_entries.begin(), _entries.end(), byPriority);
    }
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    Entry* e = find(handler);
    if (!e) return;
    e->removed = true;
    _dirty = true;
    if (_depth == 0) applyDeferred();
}

// Marks entries instead of clearing the lists, so a handler may call this from its own callback.
// Outside a dispatch the entries go at once and their references are released.
void TouchDispatcher::removeAllHandlers() {
    for (auto& e : _entries) e->removed = true;
    for (auto& e : _toAdd) e->removed = true;
    _dirty = true;
    if (_depth == 0) applyDeferred();
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    Entry* e = find(handler);
    if (!e || e->priority == priority) return;
    // The new number is stored right away but the order changes only in applyDeferred, so a
    // running loop neither skips nor repeats an entry.
    e->priority = priority;
    _dirty = true;
    if (_depth == 0) applyDeferred();
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return const_cast<TouchDispatcher*>(this)->find(handler) != nullptr;
}

int TouchDispatcher::handlerCount() const {
    int n = 0;
    for (auto& e : _entries) n += e->removed ? 0 : 1;
    for (auto& e : _toAdd) n += e->removed ? 0 : 1;
    return n;
}

namespace {
// Arrival numbers are kept when a priority changes: if A was added before B, A goes first again
// once both have the same priority, whichever was changed last.
bool byPriority(const std::unique_ptr<TouchDispatcher::Entry>& a, const std::unique_ptr<TouchDispatcher::Entry>& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->arrival < b->arrival;
}
}  // namespace

void TouchDispatcher::applyDeferred() {
    if (!_dirty) return;
    // Cleared before the work, so that a removal made by a destructor during the releases below
    // can set it again and run its own pass.
    _dirty = false;
    // The pointers are copied out because erasing destroys the entries that hold them.
    std::vector<Ref*> toRelease;
    for (auto& e : _toAdd) _entries.push_back(std::move(e));
    _toAdd.clear();
    auto gone = std::stable_partition(_entries.begin(), _entries.end(), [](auto& e) { return !e->removed; });
    for (auto it = gone; it != _entries.end(); ++it)
        if ((*it)->ref) toRelease.push_back((*it)->ref);
    _entries.erase(gone, _entries.end());
    std::stable_sort(_entries.begin(), _entries.end(), byPriority);
    // Released last: a handler's destructor may come back here.
    for (Ref* r : toRelease) r->release();
}

// Runs one event through the handlers. Began offers the touch to each handler until one claims and
// swallows it; the other phases go only to handlers that claimed the id. An event other than Began
// for an unknown id is ignored.
void TouchDispatcher::handleTouch(Phase phase, int id, Vec2 location) {
    if (!_enabled) return;
    Touch* touch = nullptr;
    for (auto& t : _touches)
        if (t->getId() == id) touch = t.get();
    if (phase == Phase::Began) {
        if (touch) handleTouch(Phase::Cancelled, id, touch->getLocation());  // a lost end: close it first
        _touches.push_back(std::make_unique<Touch>(id, location));
        touch = _touches.back().get();
    } else {
        if (!touch) return;
        // Ended and Cancelled move the touch too, so their callbacks see the final place and the
        // delta from the one before.
        touch->moveTo(location);
    }

    // From here on additions wait in _toAdd and removals only mark, also for calls a handler makes
    // back into this class.
    ++_depth;
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = _entries[i].get();
        if (e->removed) continue;
        KeepAlive keep(e->ref);
        if (phase == Phase::Began) {
            bool claimed = e->handler->onTouchBegan(touch);
            // A handler that removed itself inside onTouchBegan gets no claim and cannot swallow,
            // so the touch goes on to the next handler.
            if (claimed && !e->removed) {
                e->claimed.push_back(id);
                if (e->swallows) break;
            }
            continue;
        }
        if (!e->claims(id)) continue;
        // Given up before the callback, so the handler no longer holds the id while it reacts to
        // the end.
        if (phase == Phase::Ended || phase == Phase::Cancelled) e->unclaim(id);
        switch (phase) {
        case Phase::Moved: e->handler->onTouchMoved(touch); break;
        case Phase::Ended: e->handler->onTouchEnded(touch); break;
        case Phase::Cancelled: e->handler->onTouchCancelled(touch); break;
        default: break;
        }
        // Handlers earlier in the order that claimed without swallowing have had their call by
        // now; those after a swallowing one were never offered this touch.
        if (e->swallows) break;
    }
    --_depth;

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (auto& e : _entries) e->unclaim(id);
        // The Touch is freed only by the outermost call, because handlers further up the stack may
        // still be using the pointer.
        if (_depth == 0) {
            _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [id](auto& t) { return t->getId() == id; }),
                           _touches.end());
        }
    }
    if (_depth == 0) applyDeferred();
}

void TouchDispatcher::queueTouch(Phase phase, int id, Vec2 location) { _queue.push_back(Queued{phase, id, location}); }

void TouchDispatcher::dispatchQueued() {
    if (_queue.empty()) return;
    // The batch is taken out first, so events queued by a callback collect in _queue and wait for
    // the next call.
    _dispatching.swap(_queue);
    for (auto& q : _dispatching) handleTouch(q.phase, q.id, q.location);
    _dispatching.clear();
}

void TouchDispatcher::cancelAllTouches() {
    if (_depth > 0) return;  // only between events
    // Copied because handleTouch erases from _touches as each touch is cancelled.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& t : _touches) open.emplace_back(t->getId(), t->getLocation());
    for (auto& o : open) handleTouch(Phase::Cancelled, o.first, o.second);
    _touches.clear();
}

}  // namespace engine
