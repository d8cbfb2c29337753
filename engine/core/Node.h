// Read first: the scene-tree node every visible thing derives from.
//
// A node has a position in its parent's space, an anchor point (fractions of
// its content size, (0,0) = lower-left), a scale, a clockwise rotation in
// degrees, an opacity that can cascade to its children, a colour, a z-order
// (lower draws first; equal z keeps the order children were added) and a tag.
// A node owns (retains) its children. Its actions and timers only advance
// while it is on the stage (between onEnter and onExit); removing it with
// clean-up stops them for good.
//
// A plain Node draws nothing; Sprite, LayerColor and friends override draw().
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- children -----------------------------------------------------------
    virtual void addChild(Node* child, int zOrder = 0, int tag = -1);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z, then order of addition).
    const std::vector<Node*>& getChildren() const { return _children; }
    int getChildrenCount() const { return static_cast<int>(_children.size()); }
    Node* getParent() const { return _parent; }

    // ---- geometry -----------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // When on (layers, scenes, menus), the position names the lower-left
    // corner; scale and rotation still turn round the anchor point.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // ---- look ---------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    // When on, this node's drawn opacity multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    // Opacity as drawn: own opacity times the cascading ancestors' (0..255).
    uint8_t getDisplayedOpacity() const;

    void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    void setZOrder(int z);
    int getZOrder() const { return _zOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    // Free slot for the game (a pointer it does not own).
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Free slot for an object the node keeps (retained) until replaced or freed.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // ---- transforms -----------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Like the two above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle transformed into the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // ---- actions ----------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;
    int getNumberOfRunningActionsByTag(int tag) const;
    // Whether the node runs an action with the tag: getActionByTag's answer read
    // straight from the node's own list (the board asks this hundreds of times a frame).
    bool runsActionWithTag(int tag) const;

    // ---- timers -------------------------------------------------------------------
    // Calls update(dt) once a frame while on stage.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls fn every `interval` seconds (0 = every frame) after `delay`;
    // runs repeat + 1 times, or until unscheduled with kRepeatForever.
    // Scheduling a key again replaces its interval, repeat and delay.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pause or resume this node's own timers and actions (not the children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- stage ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and timers of this node and its children.
    virtual void cleanup();

    // ---- drawing ----------------------------------------------------------------------
    // `worldTransform` maps this node's space to design space.
    virtual void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {}
    // Draws children with z < 0, then this node, then the rest; nothing when
    // hidden. The director and render textures start their walks here.
    void visit(Renderer& renderer, const Affine& parentTransform, uint8_t parentOpacity) {
        visitUnder(renderer, parentTransform, kUnknownWorld, parentOpacity);
    }

protected:
    // Every world transform the walk works out gets a number of its own, never
    // reused; a child that was placed under its parent's current number needs no
    // new product, and a sprite placed with its node's current number keeps its quad.
    using WorldStamp = uint64_t;
    static constexpr WorldStamp kUnknownWorld = 0;  // a walk started from outside
    // The walk's step into one node. `parentStamp` names `parentTransform`
    // (kUnknownWorld: the product is taken again). The walk steps into plain nodes
    // itself, without this call: a node that overrides it (a clipping view)
    // says so with useOwnVisit() in its constructor. An override still returns
    // at once when the node is hidden and calls the base version to draw.
    virtual void visitUnder(Renderer& renderer, const Affine& parentTransform, WorldStamp parentStamp,
                            uint8_t parentOpacity);
    void useOwnVisit() { _ownVisit = true; }
    // The world transform of the last walk, and its number.
    const Affine& walkedWorld() const { return _world; }
    WorldStamp walkedWorldStamp() const { return _worldStamp; }

    // The walk then works the world transform out again: the number of the
    // parent's it came from is forgotten.
    void markTransformDirty() {
        _transformDirty = true;
        _worldParentStamp = kUnknownWorld;
    }
    void insertChildSorted(Node* child);
    void detachChild(Node* child, bool cleanup);

    // What the draw walk reads comes first, so a node's visit touches one
    // cache line (the walk over a board is otherwise bound by memory stalls).
    uint8_t _opacity = 255;
    Color3B _color;
    bool _visible = true;
    bool _cascadeOpacity = false;

private:
    // The walk keeps this node's world transform and the number of the parent's
    // it came from: while neither changed (a board at rest, most pieces while
    // others fall) the product is not taken again. A walk from outside (the
    // director, a render texture) always takes it, and keeps the number when
    // the product came out the same bit for bit.
    mutable bool _transformDirty = true;
    // How many children are visible: a node whose children are all hidden (a
    // piece and its unused markers) is drawn like a leaf.
    uint32_t _shownChildren = 0;
    bool _onParentList = false;
    bool _ownVisit = false;

protected:
    int _zOrder = 0;
    std::vector<Node*> _children;

private:
    // Kept out of line so that a leaf's step in the walk stays a few instructions.
    [[gnu::noinline]] void placeInWorld(const Affine& parentTransform, WorldStamp parentStamp);
    void placeFromOutside(const Affine& parentTransform);
    [[gnu::noinline]] void visitChildren(Renderer& renderer, uint8_t displayedOpacity);
    void visitChild(Renderer& renderer, Node* child, const Affine& world, WorldStamp stamp, uint8_t opacity);
    void visitChildAt(Renderer& renderer, size_t i, const Affine& world, WorldStamp stamp, uint8_t opacity);
    void drawSelf(Renderer& renderer, const Affine& world, WorldStamp stamp, uint8_t displayedOpacity);
    WorldStamp _worldParentStamp = kUnknownWorld;
    WorldStamp _worldStamp = kUnknownWorld;
    Affine _world;
    mutable Affine _transform;

protected:
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _running = false;
    int _tag = -1;
    unsigned _orderOfArrival = 0;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    Node* _parent = nullptr;

private:
    // The action manager's bookkeeping, kept on the node so that finding a
    // node's actions costs no look-up; only the action manager changes it.
    friend class ActionManager;
    std::vector<Action*>& actionSlots() { return _actions; }
    bool& inActionManager() { return _inActionManager; }
    bool& actionsPaused() { return _actionsPaused; }
    bool actionsPaused() const { return _actionsPaused; }

    std::vector<Action*> _actions;
    bool _inActionManager = false;
    bool _actionsPaused = false;
};

inline bool Node::runsActionWithTag(int tag) const {
    for (const Action* a : _actions)
        if (a && a->getTag() == tag) return true;
    return false;
}

}  // namespace engine
