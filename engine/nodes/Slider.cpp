// Read first: the horizontal slider (see Slider.h).
#include "engine/nodes/Slider.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"

namespace engine {

// Maps a value between _min and _max to a thumb position and a fill width, and maps a finger's x
// back to a value. The setters and the touch handlers both go through setValue, which clamps and
// then calls layoutForValue to move the sprites. Only the touch path runs the callback, so a
// callback may call setValue without setting itself off again.
Slider* Slider::create(Sprite* track, Sprite* fill, Sprite* thumb) {
    auto* s = new Slider();
    if (!s->initWithSprites(track, fill, thumb)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Slider::initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb) {
    if (!track || !thumb) return false;
    Layer::init();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _touchEnabled = true;
    _swallowsTouches = true;
    _track = track;
    _fill = fill;
    _thumb = thumb;
    Size s = track->getContentSize();
    setContentSize(s);
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(s.width / 2, s.height / 2));
    addChild(track, 0);
    if (fill) {
        // Kept before layoutForValue first cuts the fill: each cut replaces the sprite's own rect,
        // so cutting from that would shrink it further every time.
        _fillRect = fill->getTextureRect();
        fill->setAnchorPoint(Vec2(0, 0.5f));
        fill->setPosition(Vec2(0, s.height / 2));
        addChild(fill, 1);
    }
    thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(thumb, 2);
    layoutForValue();
    return true;
}

void Slider::setMinimumValue(float v) {
    _min = v;
    // Keeps _min <= _max, which std::clamp in setValue requires. With a range of 0 to 1, a new
    // minimum of 5 gives 5 to 5 and the value becomes 5.
    if (_max < _min) _max = _min;
    setValue(_value);
}

void Slider::setMaximumValue(float v) {
    _max = v;
    if (_min > _max) _min = _max;
    setValue(_value);
}

void Slider::setValue(float v) {
    _value = std::clamp(v, _min, _max);
    layoutForValue();
}

void Slider::layoutForValue() {
    if (!_track) return;
    float range = _max - _min;
    // An empty range would divide by zero, so it puts the thumb at the left end.
    float f = range > 0 ? (_value - _min) / range : 0;
    Size s = _contentSize;
    _thumb->setPosition(Vec2(s.width * f, s.height / 2));
    if (_fill) {
        Rect r = _fillRect;
        r.size.width *= f;
        _fill->setTextureRect(r);
    }
}

float Slider::valueForLocation(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    float w = _contentSize.width;
    float f = w > 0 ? std::clamp(local.x / w, 0.0f, 1.0f) : 0;
    return _min + f * (_max - _min);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!_enabled || !_visible) return false;
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    // The track, widened by half a thumb at either end and as tall as the thumb.
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Size t = _thumb->getContentSize();
    float h = std::max(_contentSize.height, t.height);
    // A 200 by 10 track with a 30 by 40 thumb gives x from -15 to 215 and y from -15 to 25.
    Rect hit(-t.width / 2, _contentSize.height / 2 - h / 2, _contentSize.width + t.width, h);
    if (!hit.containsPoint(local)) return false;
    onTouchMoved(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    float v = valueForLocation(touch->getLocation());
    if (v == _value) return;
    setValue(v);
    if (_callback) _callback(this, _value);
}

void Slider::onTouchEnded(Touch* touch) { onTouchMoved(touch); }

}  // namespace engine
