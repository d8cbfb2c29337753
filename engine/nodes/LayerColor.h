// Read first: a layer filled with one colour (dimming layers, panels).
// Its opacity is the colour's alpha; FadeTo/FadeIn act on it as on any node.
#pragma once
#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Covers the visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;
};

}  // namespace engine
