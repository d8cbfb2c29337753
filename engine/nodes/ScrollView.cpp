// Read first: the dragged, clipped window onto a container (see ScrollView.h).
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// A finger has to travel this far before the view starts to follow it, so
// that a tap with a little jitter does not scroll.
constexpr float kDragStartDistance = 7.0f;
// Together with the stop speed this sets the length of a glide: a flick of 10 units per step falls
// below 0.5 after 59 steps.
constexpr float kGlideFriction = 0.95f;  // velocity kept per step
constexpr float kGlideStopSpeed = 0.5f;  // design units per step
// Marks the slides this view starts, so they can be stopped without touching other actions on the
// container.
constexpr int kScrollActionTag = 0x5c5c;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    v->initWithViewSize(viewSize, container);
    v->autorelease();
    return v;
}

ScrollView::ScrollView() {
    useOwnVisit();  // clips its container
    _swallowsTouches = false;
    _touchEnabled = true;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // Must run before setContainer: the size it sets reaches setContentSize, which treats it as
    // the view's only while there is no container.
    Layer::init();
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so once a container is set the view keeps one.
    if (!container || container == _container) return;
    if (_container) removeChild(_container, true);
    _container = container;
    // With the anchor in the lower-left corner and respected, the container's position is the
    // scroll offset itself.
    _container->ignoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0, 0));
    _container->setPosition(Vec2(0, 0));
    addChild(_container);
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The base version is named on purpose: the override in this class would resize the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sets the screen size before there is a container; that is the view.
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
}

Size ScrollView::getContentSize() const { return _container ? _container->getContentSize() : Size(); }

Vec2 ScrollView::minContainerOffset() const {
    Size c = getContentSize();
    float sx = _container ? _container->getScaleX() : 1, sy = _container ? _container->getScaleY() : 1;
    // This is the offset at which the content's far edge meets the view's. A view 300 high over
    // content 1000 high gives -700, which shows the top; offset 0 shows the bottom. The
    // container's scale counts, so zooming changes the range.
    return Vec2(_viewSize.width - c.width * sx, _viewSize.height - c.height * sy);
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

Vec2 ScrollView::clampOffset(Vec2 o) const { return _bounceable ? o : clampedOffset(o); }

Vec2 ScrollView::clampedOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The upper limit is applied last so that it wins when the content is smaller than the view.
    // Content 200 high in a view of 300 gives lo = 100 and hi = 0, and the result is 0.
    o.x = std::min(std::max(o.x, lo.x), hi.x);
    o.y = std::min(std::max(o.y, lo.y), hi.y);
    return o;
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

void ScrollView::applyOffset(Vec2 offset) {
    if (!_container) return;
    _container->setPosition(clampOffset(offset));
    // The callback runs after the move, so it can read the new offset.
    if (_onScroll) _onScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) setContentOffsetInDuration(offset, 0.15f);
    else {
        // A slide or glide still under way would overwrite the new offset on its next step, so
        // both are stopped first.
        if (_container) _container->stopActionByTag(kScrollActionTag);
        _decelerating = false;
        applyOffset(offset);
    }
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!_container) return;
    _decelerating = false;
    _container->stopActionByTag(kScrollActionTag);
    // The target is limited even in a bouncing view, so a slide comes to rest inside the range.
    Action* move = MoveTo::create(seconds, clampedOffset(offset));
    move->setTag(kScrollActionTag);
    _container->runAction(move);
}

Rect ScrollView::viewRectInWorld() const {
    Affine t = nodeToWorldTransform();
    Vec2 p[4] = {t.apply({0, 0}), t.apply({_viewSize.width, 0}), t.apply({0, _viewSize.height}),
                 t.apply({_viewSize.width, _viewSize.height})};
    // Takes the smallest upright box around all four corners, since a rotated view has no fixed
    // lowest or leftmost corner.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // _touchId is -1 while no finger is held; a second finger is refused until the first is lifted
    // or cancelled.
    if (!_visible || !_running || _touchId >= 0) return false;
    // A view can be visible itself yet hidden by an ancestor, and must not take touches then.
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
    _touchId = touch->getId();
    _touchStart = touch->getLocation();
    _dragging = true;
    _touchMoved = false;
    // Touching the view catches it: a glide or slide in progress stops under the finger.
    _decelerating = false;
    _velocity = Vec2();
    if (_container) _container->stopActionByTag(kScrollActionTag);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getId() != _touchId || !_dragging) return;
    if (!_touchMoved) {
        if ((touch->getLocation() - _touchStart).length() < kDragStartDistance) return;
        // From here on the view follows every move of this touch, even back towards the start. It
        // applies only the latest step, so the distance travelled before the threshold causes no
        // jump.
        _touchMoved = true;
    }
    // The finger moves in world units; the container in this node's units.
    Vec2 a = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 b = convertToNodeSpace(touch->getLocation());
    Vec2 delta = b - a;
    if (_direction == Direction::Vertical) delta.x = 0;
    if (_direction == Direction::Horizontal) delta.y = 0;
    // Past an edge of a bouncing view the content follows at half speed.
    if (_bounceable && clampedOffset(getContentOffset()) != getContentOffset()) delta = delta * 0.5f;
    // The last step becomes the starting speed of a glide, in units per step rather than per
    // second.
    _velocity = delta;
    applyOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    _dragging = false;
    // Springing back takes precedence over gliding, so a flick released past an edge returns at
    // once.
    if (_bounceable && clampedOffset(getContentOffset()) != getContentOffset()) {
        setContentOffsetInDuration(clampedOffset(getContentOffset()), 0.15f);  // spring back
        return;
    }
    if (_touchMoved && _velocity.length() > kGlideStopSpeed) {
        _decelerating = true;
        scheduleUpdate();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    _dragging = false;
}

// One glide step per call; the elapsed time is not used. A glide ends when it gets slow, when the
// offset no longer changes because a view without bounce is held at its edge, or when a bouncing
// view passes the edge, which then slides back.
void ScrollView::update(float) {
    if (!_decelerating) {
        unscheduleUpdate();
        return;
    }
    Vec2 before = getContentOffset();
    _velocity = _velocity * kGlideFriction;
    applyOffset(before + _velocity);
    Vec2 after = getContentOffset();
    bool outside = clampedOffset(after) != after;
    if (_velocity.length() < kGlideStopSpeed || after == before || outside) {
        _decelerating = false;
        unscheduleUpdate();
        if (outside) setContentOffsetInDuration(clampedOffset(after), 0.15f);
    }
}

void ScrollView::onEnter() {
    Layer::onEnter();
    // If the view left the stage during a drag, the old finger id would still be held and
    // onTouchBegan would refuse new touches.
    _touchId = -1;
    _dragging = false;
    Director::shared().getWheelDispatcher().addHandler(this, _touchPriority);
}

void ScrollView::onExit() {
    // Pairs with addHandler in onEnter, so the dispatcher does not keep calling a view that has
    // left the stage.
    Director::shared().getWheelDispatcher().removeHandler(this);
    Layer::onExit();
}

bool ScrollView::onMouseWheel(Vec2 location, float dx, float dy) {
    if (!_visible || !_running || _dragging) return false;
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    if (!viewRectInWorld().containsPoint(location)) return false;
    // A positive turn lowers the offset: dy = 1 in a vertical view gives (0, -60), moving the
    // content down to reveal what is above. The axis that does not scroll gets 0.
    Vec2 delta(_direction == Direction::Vertical ? 0 : -dx * kWheelStep,
               _direction == Direction::Horizontal ? 0 : -dy * kWheelStep);
    // The turn is in world units; the container moves in this node's.
    delta = convertToNodeSpace(delta) - convertToNodeSpace(Vec2(0, 0));
    // Limited even when bouncing, since a wheel turn has no release that would trigger the spring
    // back.
    setContentOffset(clampedOffset(getContentOffset() + delta), false);
    return true;
}

void ScrollView::visitUnder(Renderer& renderer, const Affine& parentTransform, WorldStamp parentStamp,
                            uint8_t parentOpacity) {
    if (!_visible) return;
    if (!_clipping) {
        Layer::visitUnder(renderer, parentTransform, parentStamp, parentOpacity);
        return;
    }
    // The world rectangle of the view, from the parent's transform given for this draw.
    Affine t = parentTransform * nodeToParentTransform();
    Vec2 p0 = t.apply({0, 0}), p1 = t.apply({_viewSize.width, _viewSize.height});
    // The minimum and absolute values keep the size positive when a negative scale swaps the two
    // corners.
    Rect clip(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
    // The clip must surround the whole visit of the children and be popped afterwards, or it would
    // also cut nodes drawn later.
    renderer.pushClip(clip);
    Layer::visitUnder(renderer, parentTransform, parentStamp, parentOpacity);
    renderer.popClip();
}

}  // namespace engine
