// Read first: a one-colour layer (see LayerColor.h).
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Splits its RGBA colour into node colour and opacity, which draw() joins again as it fills the
// content rectangle, using the displayed opacity for alpha.
LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::shared().getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color, float w, float h) {
    auto* l = new LayerColor();
    l->initWithColor(color, w, h);
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the size to the whole window.
    setContentSize(Size(w, h));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    float w = _contentSize.width, h = _contentSize.height;
    // Each corner is transformed by itself, in the order lower left, lower right, upper left,
    // upper right, so rotation carries through.
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({0, h}), world.apply({w, h})};
    renderer.fillQuad(corners, Color4B(_color.r, _color.g, _color.b, displayedOpacity));
}

}  // namespace engine
