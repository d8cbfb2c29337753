// Read first: a node that shows one picture: a whole file, a frame of a sprite
// sheet, or a rectangle of a texture. Its content size is the frame's
// untrimmed size; a trimmed frame is drawn at its offset inside that size, and
// a frame the sheet stored rotated is turned back. Flips mirror the picture
// inside the content size. The node's colour tints the picture and its opacity
// fades it; additive blending makes it glow (light effects).
// Anchor point (0.5, 0.5) by default; opacity cascades to children.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // All autoreleased. A missing file or frame still gives a sprite (the
    // placeholder picture, or an empty sprite for an unknown frame name).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in texture pixels, origin at the picture's top-left.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another frame (animations); the content size follows the frame.
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // By name from the sprite-frame cache; an unknown name keeps the current picture.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made from the texture rect when none was given).
    SpriteFrame* getDisplayFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;

    Texture* getTexture() const { return _texture.get(); }
    void setTexture(Texture* texture);
    // A rectangle of the current texture (texture pixels, top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offset; }

    void setFlipX(bool flip) {
        if (flip != _flipX) {
            _flipX = flip;
            _quadDirty = true;
        }
    }
    void setFlipY(bool flip) {
        if (flip != _flipY) {
            _flipY = flip;
            _quadDirty = true;
        }
    }
    void setFlippedX(bool flip) { setFlipX(flip); }
    void setFlippedY(bool flip) { setFlipY(flip); }
    bool isFlipX() const { return _flipX; }
    bool isFlipY() const { return _flipY; }

    void setBlendAdditive(bool additive) { _additive = additive; }
    bool isBlendAdditive() const { return _additive; }

    // The picture's quad in node space (positions, texture coordinates, colour
    // at full opacity); false when there is nothing to draw.
    bool localQuad(Quad* quad) const;

    void setContentSize(const Size& size) override;
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) override;

protected:
    Sprite();

private:
    // The node-space quad (corners and texture coordinates) is worked out again
    // only after the picture, its rect, the flips or the content size change;
    // every setter of those marks it dirty.
    void rebuildLocalQuad() const;
    // Out of line: the common draw (nothing moved) stays a few instructions.
    [[gnu::noinline]] void drawChecked(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity);
    void placeWorldQuad(const Affine& worldTransform, bool walked);
    mutable Quad _localQuad;
    // The last quad handed to the renderer, in design space, and the world
    // transform it was placed with: a sprite that did not move since (most of a
    // board, every frame) only sets the opacity again. What such a draw reads
    // follows the quad's colour, so it shares a cache line or two with it.
    Affine _worldQuadFor;
    Quad _worldQuad;
    mutable bool _quadDirty = true;
    mutable bool _quadDrawable = false;
    mutable bool _worldQuadValid = false;
    bool _worldQuadForKept = false;  // _worldQuadFor holds the transform (a draw from outside the walk)
    bool _additive = false;
    WorldStamp _worldQuadStamp = kUnknownWorld;  // the node's walked transform it was placed with
    Ptr<Texture> _texture;
    Ptr<SpriteFrame> _frame;  // the frame given, if any
    Rect _rect;               // in texture pixels
    bool _rectRotated = false;
    Vec2 _offset;  // trimmed-rect offset from the centre
    bool _flipX = false, _flipY = false;
};

}  // namespace engine
