// Read first: the scene-tree node (see Node.h).
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
unsigned g_orderOfArrival = 0;
// The last world number handed out (Node::WorldStamp); 64 bits never wrap.
uint64_t g_lastWorldStamp = 0;
constexpr float kPi = 3.14159265358979323846f;
constexpr size_t kPrefetchAhead = 2;
// The children as they were when a walk began, each held until the walk is over (a
// child's callback may add or remove children, or drop the last other hold on one).
// A few are kept in place, so the walks over a piece's one or two children allocate nothing.
class HeldChildren {
public:
    explicit HeldChildren(const std::vector<Node*>& children) : _count(children.size()) {
        if (_count > kInPlace) {
            _heap.assign(children.begin(), children.end());
            _nodes = _heap.data();
        } else {
            std::copy(children.begin(), children.end(), _inPlace);
        }
        for (size_t i = 0; i < _count; ++i)
            if (_nodes[i]) _nodes[i]->retain();
    }
    ~HeldChildren() {
        for (size_t i = 0; i < _count; ++i)
            if (_nodes[i]) _nodes[i]->release();
    }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    Node* const* begin() const { return _nodes; }
    Node* const* end() const { return _nodes + _count; }

private:
    static constexpr size_t kInPlace = 8;
    size_t _count;
    Node* _inPlace[kInPlace];
    std::vector<Node*> _heap;
    Node** _nodes = _inPlace;
};

}  // namespace

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: let go of them (they are already off stage).
    for (Node* c : _children) {
        c->_parent = nullptr;
        c->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    Director::shared().getScheduler().unscheduleAllForTarget(this);
    NotificationCenter::shared().removeAllObservers(this);
}

// ---- children ------------------------------------------------------------------

void Node::insertChildSorted(Node* child) {
    // Stable by z: a new child goes after every sibling of equal or lower z.
    auto it = std::upper_bound(_children.begin(), _children.end(), child,
                               [](const Node* a, const Node* b) { return a->_zOrder < b->_zOrder; });
    _children.insert(it, child);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    child->retain();  // first: taking it from an old parent must not free it
    if (child->_parent) {
        // Adding a node that already has a parent is a programming error; keep the tree sane.
        child->removeFromParentAndCleanup(false);
    }
    child->_zOrder = zOrder;
    if (tag != -1) child->_tag = tag;
    child->_orderOfArrival = ++g_orderOfArrival;
    child->_parent = this;
    insertChildSorted(child);
    child->_onParentList = true;
    if (child->_visible) ++_shownChildren;
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The child may have been removed by its own onExit; look again.
    it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_onParentList = false;
    if (child->_visible) --_shownChildren;
    child->_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(_children);
    _shownChildren = 0;
    for (Node* c : old) c->_onParentList = false;
    for (Node* c : old) {
        if (_running) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->_parent = nullptr;
    }
    for (Node* c : old) c->release();
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_zOrder = zOrder;
    child->_orderOfArrival = ++g_orderOfArrival;
    insertChildSorted(child);
}

void Node::setZOrder(int z) {
    if (_parent) _parent->reorderChild(this, z);
    else _zOrder = z;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

// ---- geometry --------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    _position = p;
    markTransformDirty();
}
void Node::setAnchorPoint(const Vec2& a) {
    _anchorPoint = a;
    markTransformDirty();
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}
void Node::setContentSize(const Size& s) {
    _contentSize = s;
    markTransformDirty();
}
void Node::setScale(float s) {
    _scaleX = _scaleY = s;
    markTransformDirty();
}
void Node::setScaleX(float s) {
    _scaleX = s;
    markTransformDirty();
}
void Node::setScaleY(float s) {
    _scaleY = s;
    markTransformDirty();
}
void Node::setRotation(float d) {
    _rotation = d;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // Only a child still on its parent's list counts (not one being taken off it).
    if (_parent && _onParentList) _parent->_shownChildren += visible ? 1u : ~0u;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = _opacity;
    for (const Node* p = _parent; p; p = p->_parent)
        if (p->_cascadeOpacity) o = o * p->_opacity / 255;
    return static_cast<uint8_t>(o);
}

Affine Node::nodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x, y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float c = 1, s = 0;
    if (_rotation != 0) {
        float rad = -_rotation * kPi / 180.0f;  // clockwise in a y-up world
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Affine t;
    t.a = c * _scaleX;
    t.b = s * _scaleX;
    t.c = -s * _scaleY;
    t.d = c * _scaleY;
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

void Node::setUserObject(Ref* object) {
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

Rect Node::getBoundingBox() const {
    Affine t = nodeToParentTransform();
    Vec2 p[4] = {t.apply({0, 0}), t.apply({_contentSize.width, 0}), t.apply({0, _contentSize.height}),
                 t.apply({_contentSize.width, _contentSize.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::shared().getActionManager().addAction(action, this);
    return action;
}
void Node::stopAllActions() { Director::shared().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::shared().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::shared().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::shared().getActionManager().getActionByTag(tag, this); }
int Node::getNumberOfRunningActions() const {
    return Director::shared().getActionManager().numberOfRunningActionsInTarget(this);
}
int Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::shared().getActionManager().numberOfRunningActionsByTag(this, tag);
}

// ---- timers ---------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    Director::shared().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running, this);
}

void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::shared().getScheduler().schedule(std::move(fn), this, key, interval, repeat, delay, !_running, this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::shared().getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::shared().getScheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() { Director::shared().getScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    Director::shared().getScheduler().pauseTarget(this);
    Director::shared().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::shared().getScheduler().resumeTarget(this);
    Director::shared().getActionManager().resumeTarget(this);
}

// ---- stage -------------------------------------------------------------------------------

void Node::onEnter() {
    _running = true;
    // Children may be added or removed by a child's onEnter; walk a copy.
    HeldChildren kids(_children);
    for (Node* c : kids)
        if (c->_parent == this && !c->_running) c->onEnter();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    HeldChildren kids(_children);
    for (Node* c : kids)
        if (c->_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    HeldChildren kids(_children);
    for (Node* c : kids)
        if (c->_parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    _running = false;
    NotificationCenter::shared().removeAllObservers(this);
    HeldChildren kids(_children);
    for (Node* c : kids)
        if (c->_parent == this && c->_running) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    HeldChildren kids(_children);
    for (Node* c : kids) c->cleanup();
}

// ---- drawing -------------------------------------------------------------------------------

namespace {
// Opacity as drawn under a parent's (0..255); a fully opaque parent changes nothing.
inline uint8_t underOpacity(uint8_t own, uint8_t parent) {
    return parent == 255 ? own : static_cast<uint8_t>(unsigned(own) * parent / 255);
}
}  // namespace

void Node::visitUnder(Renderer& renderer, const Affine& parentTransform, WorldStamp parentStamp,
                      uint8_t parentOpacity) {
    if (!_visible) return;
    if (parentStamp == kUnknownWorld) placeFromOutside(parentTransform);
    else if (parentStamp != _worldParentStamp) placeInWorld(parentTransform, parentStamp);
    const uint8_t displayed = underOpacity(_opacity, parentOpacity);
    if (_shownChildren == 0) draw(renderer, _world, displayed);
    else visitChildren(renderer, displayed);
}

void Node::placeInWorld(const Affine& parentTransform, WorldStamp parentStamp) {
    _world = parentTransform * nodeToParentTransform();
    _worldStamp = ++g_lastWorldStamp;
    _worldParentStamp = parentStamp;
}

void Node::placeFromOutside(const Affine& parentTransform) {
    // The same transform as before (the scene under the director, every frame)
    // keeps its number: nothing under it is worked out again.
    const Affine world = parentTransform * nodeToParentTransform();
    _worldParentStamp = kUnknownWorld;
    if (_worldStamp != kUnknownWorld && sameBits(world, _world)) return;
    _world = world;
    _worldStamp = ++g_lastWorldStamp;
}

// One child of a walk that already placed its parent (`stamp` is never
// kUnknownWorld here, so a moved child, whose parent number was forgotten,
// is placed again). Inlined into the loop: most children are leaves, and a
// call of their own would cost more than their whole step.
inline void Node::visitChild(Renderer& renderer, Node* child, const Affine& world, WorldStamp stamp, uint8_t opacity) {
    if (!child->_visible) return;
    if (child->_ownVisit) return child->visitUnder(renderer, world, stamp, opacity);
    if (child->_worldParentStamp != stamp) child->placeInWorld(world, stamp);
    const uint8_t displayed = underOpacity(child->_opacity, opacity);
    // Most nodes show no children: drawn like leaves.
    if (child->_shownChildren == 0) child->draw(renderer, child->_world, displayed);
    else child->visitChildren(renderer, displayed);
}

// The i-th child (a draw may have changed the list: its length is read again),
// with the one after next fetched meanwhile.
inline void Node::visitChildAt(Renderer& renderer, size_t i, const Affine& world, WorldStamp stamp, uint8_t opacity) {
    Node* const* children = _children.data();
    if (i + kPrefetchAhead < _children.size()) __builtin_prefetch(children[i + kPrefetchAhead]);
    visitChild(renderer, children[i], world, stamp, opacity);
}

// The node's own transform when still the walk's (a sprite then knows its
// quad is current), else the copy the walk took.
inline void Node::drawSelf(Renderer& renderer, const Affine& world, WorldStamp stamp, uint8_t displayed) {
    draw(renderer, _worldStamp == stamp ? _world : world, displayed);
}

void Node::visitChildren(Renderer& renderer, uint8_t displayed) {
    // A copy with its number: a child's draw may start another walk through
    // this node (a render texture) and place it elsewhere mid-walk.
    const Affine world = _world;
    const WorldStamp stamp = _worldStamp;
    const uint8_t passDown = _cascadeOpacity ? displayed : 255;
    // Children with z < 0 first, then this node, then the rest. Hidden children
    // are passed over in visitChild rather than in a call of their own: a board
    // holds many hidden markers. The next child is fetched into the cache while
    // this one is drawn: the walk is otherwise one memory stall per node.
    for (size_t k = 0; k < kPrefetchAhead && k < _children.size(); ++k) __builtin_prefetch(_children[k]);
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_zOrder < 0; ++i) visitChildAt(renderer, i, world, stamp, passDown);
    drawSelf(renderer, world, stamp, displayed);
    for (; i < _children.size(); ++i) visitChildAt(renderer, i, world, stamp, passDown);
}

}  // namespace engine
