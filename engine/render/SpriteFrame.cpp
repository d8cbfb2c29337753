// Read first: sprite frames (see SpriteFrame.h).
#include "engine/render/SpriteFrame.h"

namespace engine {

// Builds autoreleased sprite frames; the short form passes through the full one as an unturned,
// untrimmed picture, with the rectangle's own size as original size, so a 32x16 rectangle measures
// 32x16.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    f->autorelease();
    return f;
}

}  // namespace engine
