// Read first: shows part of a sprite as a progress bar. Bar type: the shown
// part grows from the midpoint along the axes whose change rate is 1 (rate
// (1, 0) and midpoint (0, y) fills from the left; (0, 1) and (x, 0) fills
// upward; a rate of 0 keeps that axis whole). Radial type: a clockwise sweep
// round the midpoint starting at twelve o'clock. Percentage is 0..100.
// The content size is the sprite's; anchor point (0.5, 0.5).
#pragma once
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    // Kept for code written with the older constant names.
    static constexpr Type kBar = Type::Bar;
    static constexpr Type kRadial = Type::Radial;

    // Autoreleased; the timer keeps the sprite (which is not a child).
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    Sprite* getSprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite);

    // The shown part of a bar, in fractions of the content size (tests).
    Rect barFraction() const;
    // The quads drawn, in node space (tests).
    int buildQuads(Quad* out, int capacity) const;

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) override;

protected:
    ProgressTimer();

    Ptr<Sprite> _sprite;
    Type _type = Type::Radial;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    float _percentage = 0;
    bool _reverse = false;
};

}  // namespace engine
