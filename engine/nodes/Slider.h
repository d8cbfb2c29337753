// Read first: a horizontal slider: a track picture, a fill picture cut to the
// value, and a thumb the finger drags. The value runs from the minimum to the
// maximum; the callback hears every change made by the finger. The slider is
// positioned by its centre (anchor 0.5, 0.5) and measures as its track.
#pragma once
#include <functional>

#include "engine/nodes/Layer.h"

namespace engine {

class Sprite;

class Slider : public Layer {
public:
    using Callback = std::function<void(Slider*, float value)>;

    static Slider* create(Sprite* track, Sprite* fill, Sprite* thumb);
    bool initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb);

    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return _min; }
    float getMaximumValue() const { return _max; }
    void setValue(float v);
    float getValue() const { return _value; }
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback cb) { _callback = std::move(cb); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

protected:
    float valueForLocation(Vec2 world) const;
    void layoutForValue();

    Sprite* _track = nullptr;
    Sprite* _fill = nullptr;
    Sprite* _thumb = nullptr;
    float _min = 0, _max = 1, _value = 0;
    bool _enabled = true;
    Callback _callback;
    Rect _fillRect;  // the fill picture's full texture rectangle
};

}  // namespace engine
