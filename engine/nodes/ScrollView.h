// Read first: a clipped window onto a larger container that the finger drags.
// Vertical only (the level map). The content offset is the container's position
// inside the view; without bounce it stays between
// (viewHeight - contentHeight) and 0; with bounce it may be dragged past an
// edge (at half speed) and springs back when let go. It does not swallow touches, so items
// inside it (handled at a later priority) still see taps; they tell taps
// from drags themselves. While on the stage it also takes the mouse wheel over its
// view: one notch moves the content kWheelStep units (the wheel turned away from the
// user shows what lies above or to the right).
#pragma once
#include <functional>

#include "engine/input/WheelDispatcher.h"
#include "engine/nodes/Layer.h"

namespace engine {

class ScrollView : public Layer, public WheelHandler {
public:
    enum class Direction { Vertical, Horizontal, Both };

    // `container` may be null (an empty node is made).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    bool initWithViewSize(const Size& viewSize, Node* container);

    Node* getContainer() const { return _container; }
    void setContainer(Node* container);

    void setViewSize(const Size& size);
    Size getViewSize() const { return _viewSize; }
    // The container's size (what scrolls).
    void setContentSize(const Size& size) override;
    Size getContentSize() const;
    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool on) { _bounceable = on; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool on) { _clipping = on; }

    // Animated moves slide there in 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return _dragging; }
    // Heard after every change of the offset (drag, glide or setContentOffset).
    void setScrollCallback(std::function<void(ScrollView*)> cb) { _onScroll = std::move(cb); }
    // A glide after a flick, slowing each step; stops at the edges.
    bool isDecelerating() const { return _decelerating; }
    bool isTouchMoved() const { return _touchMoved; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void visitUnder(Renderer& renderer, const Affine& parentTransform, WorldStamp parentStamp,
                    uint8_t parentOpacity) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onMouseWheel(Vec2 location, float dx, float dy) override;
    static constexpr float kWheelStep = 60;

protected:
    // The offset limited to the content (clampOffset only when not bouncing).
    Vec2 clampedOffset(Vec2 offset) const;
    Vec2 clampOffset(Vec2 offset) const;
    Rect viewRectInWorld() const;

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::Vertical;
    bool _bounceable = false;
    bool _clipping = true;
    bool _dragging = false;
    bool _touchMoved = false;
    int _touchId = -1;
    Vec2 _velocity;
    Vec2 _touchStart;
    bool _decelerating = false;
    std::function<void(ScrollView*)> _onScroll;
    void applyOffset(Vec2 offset);
};

}  // namespace engine
