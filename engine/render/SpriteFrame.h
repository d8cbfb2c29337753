// Read first: one picture inside a texture: the rectangle it occupies (texture
// pixels, origin at the picture's top-left, y down, size as the sprite shows
// it, i.e. before any rotation in the sheet), whether the sheet stored it
// turned 90 degrees clockwise, and how it was trimmed: `offset` is the centre of
// the kept rectangle relative to the centre of the untrimmed picture (y up)
// and `originalSize` is the untrimmed size, which is what a sprite of this
// frame measures.
#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    Ptr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
