// Read first: sprites (see Sprite.h). The quad is worked out in node space:
// the trimmed rectangle sits at its offset inside the content size, flips
// mirror it there, and texture coordinates undo a sheet's 90-degree rotation.
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = true;
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Texture* t = TextureCache::shared().addImage(file);
    return createWithTexture(t);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* t = TextureCache::shared().addImage(file);
    return createWithTexture(t, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Rect rect;
    if (texture) rect.size = texture->getContentSize();
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = create();
    s->initWithTexture(texture, rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    _texture = texture;
    _frame = nullptr;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    _offset = frame->getOffset();
    _quadDirty = true;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setDisplayFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getDisplayFrame() {
    if (!_frame) _frame = SpriteFrame::create(_texture.get(), _rect, _rectRotated, _offset, getContentSize());
    return _frame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getTexture() == _texture.get() && frame->getRect().origin == _rect.origin &&
           frame->getRect().size == _rect.size && frame->isRotated() == _rectRotated;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == _texture.get()) return;
    _texture = texture;
    _frame = nullptr;
    _quadDirty = true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _offset = Vec2();
    _frame = nullptr;
    _quadDirty = true;
    setContentSize(untrimmedSize);
}

void Sprite::setContentSize(const Size& size) {
    if (size != getContentSize()) _quadDirty = true;
    Node::setContentSize(size);
}

bool Sprite::localQuad(Quad* quad) const {
    if (_quadDirty) rebuildLocalQuad();
    if (!_quadDrawable) return false;
    *quad = _localQuad;
    quad->color = Color4B(_color.r, _color.g, _color.b, 255);
    return true;
}

void Sprite::rebuildLocalQuad() const {
    _quadDirty = false;
    _quadDrawable = false;
    _worldQuadValid = false;
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    const float tw = static_cast<float>(_texture->getPixelsWide());
    const float th = static_cast<float>(_texture->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    Quad* quad = &_localQuad;

    // Where the trimmed picture sits inside the untrimmed content box.
    const Size content = getContentSize();
    float x0 = _offset.x + (content.width - _rect.size.width) / 2;
    float y0 = _offset.y + (content.height - _rect.size.height) / 2;
    if (_flipX) x0 = content.width - x0 - _rect.size.width;
    if (_flipY) y0 = content.height - y0 - _rect.size.height;
    const float x1 = x0 + _rect.size.width, y1 = y0 + _rect.size.height;
    quad->pos[0] = Vec2(x0, y0);
    quad->pos[1] = Vec2(x1, y0);
    quad->pos[2] = Vec2(x0, y1);
    quad->pos[3] = Vec2(x1, y1);

    // Texture coordinates of the picture's own corners (v = 0 at the top row).
    Vec2 bl, br, tl, tr;
    if (_rectRotated) {
        // Stored turned clockwise: the picture's left edge runs along the top of
        // the stored block, its bottom edge down the block's left side.
        const float left = _rect.origin.x / tw, right = (_rect.origin.x + _rect.size.height) / tw;
        const float top = _rect.origin.y / th, bottom = (_rect.origin.y + _rect.size.width) / th;
        bl = Vec2(left, top);
        br = Vec2(left, bottom);
        tl = Vec2(right, top);
        tr = Vec2(right, bottom);
    } else {
        const float left = _rect.origin.x / tw, right = (_rect.origin.x + _rect.size.width) / tw;
        const float top = _rect.origin.y / th, bottom = (_rect.origin.y + _rect.size.height) / th;
        bl = Vec2(left, bottom);
        br = Vec2(right, bottom);
        tl = Vec2(left, top);
        tr = Vec2(right, top);
    }
    if (_flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (_flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    // A rect reaching outside its picture (a broken sheet) shows the edge
    // texels stretched rather than reading past the picture.
    auto inside = [](Vec2 uv) { return Vec2(std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)); };
    quad->uv[0] = inside(bl);
    quad->uv[1] = inside(br);
    quad->uv[2] = inside(tl);
    quad->uv[3] = inside(tr);
    _quadDrawable = true;
}

void Sprite::draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    // The common case (a board at rest, most pieces while others fall): drawn
    // by the walk with the transform its quad was placed with, on a renderer
    // that has the picture. Kept free of calls so it needs no frame.
    if (_worldQuadStamp != walkedWorldStamp() || &worldTransform != &walkedWorld() || _quadDirty || !_worldQuadValid ||
        !_texture->hasHandleOn(renderer))
        return drawChecked(renderer, worldTransform, displayedOpacity);
    _worldQuad.color.a = displayedOpacity;  // the tint is kept there by setColor
    renderer.drawQuads(_texture->boundHandle(), &_worldQuad, 1, _additive ? BlendMode::Additive : BlendMode::Alpha);
}

inline void Sprite::placeWorldQuad(const Affine& t, bool walked) {
    // The corners share their x and y values in pairs, so each product is
    // taken once; the sums are the same as Affine::apply's, bit for bit.
    const float x0 = _localQuad.pos[0].x, x1 = _localQuad.pos[1].x;
    const float y0 = _localQuad.pos[0].y, y1 = _localQuad.pos[2].y;
    const float ax0 = t.a * x0, ax1 = t.a * x1, bx0 = t.b * x0, bx1 = t.b * x1;
    const float cy0 = t.c * y0, cy1 = t.c * y1, dy0 = t.d * y0, dy1 = t.d * y1;
    Quad& q = _worldQuad;
    q.pos[0] = Vec2(ax0 + cy0 + t.tx, bx0 + dy0 + t.ty);
    q.pos[1] = Vec2(ax1 + cy0 + t.tx, bx1 + dy0 + t.ty);
    q.pos[2] = Vec2(ax0 + cy1 + t.tx, bx0 + dy1 + t.ty);
    q.pos[3] = Vec2(ax1 + cy1 + t.tx, bx1 + dy1 + t.ty);
    // The texture coordinates change only with the picture (which starts the
    // quad over); a walked sprite needs no copy of its transform to compare.
    if (!_worldQuadValid)
        for (int k = 0; k < 4; ++k) q.uv[k] = _localQuad.uv[k];
    _worldQuadForKept = !walked;
    if (!walked) _worldQuadFor = t;
    _worldQuadValid = true;
}

void Sprite::drawChecked(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (_quadDirty) rebuildLocalQuad();
    if (!_quadDrawable) return;
    // Drawn with its own walked transform: the quad is current when placed under
    // that transform's number (a new number means the node moved, so the quad is
    // placed again without a look). Any other transform is compared bit for bit.
    const bool walked = &worldTransform == &walkedWorld();
    const bool placed = _worldQuadValid && (walked ? _worldQuadStamp == walkedWorldStamp()
                                                   : _worldQuadForKept && sameBits(worldTransform, _worldQuadFor));
    if (!placed) placeWorldQuad(worldTransform, walked);
    _worldQuadStamp = walked ? walkedWorldStamp() : kUnknownWorld;
    _worldQuad.color.a = displayedOpacity;
    renderer.drawQuads(_texture->handleFor(renderer), &_worldQuad, 1,
                       _additive ? BlendMode::Additive : BlendMode::Alpha);
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    _worldQuad.color = Color4B(color.r, color.g, color.b, _worldQuad.color.a);
}

}  // namespace engine
