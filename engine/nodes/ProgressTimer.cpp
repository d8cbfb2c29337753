// Read first: progress bars (see ProgressTimer.h). Both kinds cut the
// sprite's quad: a bar keeps a sub-rectangle of it, a radial timer a fan of
// triangles round the midpoint. Texture coordinates of any point inside the
// quad follow from its corners, so rotated and flipped frames work unchanged.
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// An axis-aligned quad reduced to two opposite corners, plus the texture coordinates of three. The
// fourth adds nothing, as the mapping is linear along both sides.
struct QuadFrame {
    float x0, y0, x1, y1;
    Vec2 uvBL, uvBR, uvTL;
    Vec2 uvAt(Vec2 p) const {
        // s and t are the point's shares of the width and height: x = 25 in a quad from 0 to 100
        // gives s = 0.25. A quad with no extent along an axis uses 0 rather than dividing by zero.
        const float s = x1 > x0 ? (p.x - x0) / (x1 - x0) : 0;
        const float t = y1 > y0 ? (p.y - y0) / (y1 - y0) : 0;
        return uvBL + (uvBR - uvBL) * s + (uvTL - uvBL) * t;
    }
};

QuadFrame frameOf(const Quad& q) { return {q.pos[0].x, q.pos[0].y, q.pos[3].x, q.pos[3].y, q.uv[0], q.uv[1], q.uv[2]}; }

// Corners come in the order frameOf reads them: lower left, lower right, upper left, upper right.
Quad makeQuad(const QuadFrame& f, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color) {
    Quad q;
    q.pos[0] = a;
    q.pos[1] = b;
    q.pos[2] = c;
    q.pos[3] = d;
    for (int k = 0; k < 4; ++k) q.uv[k] = f.uvAt(q.pos[k]);
    q.color = color;
    return q;
}

// Where the ray from `from` along `dir` leaves the box.
Vec2 leaveBox(Vec2 from, Vec2 dir, const QuadFrame& f) {
    // Each axis gives the distance to the wall the ray is heading for, and the nearer wall is hit
    // first. An axis with almost no movement counts as infinitely far. In a 100 x 100 box, from
    // (50, 50) along (0, 1), tx is infinite and ty is 50, so the ray leaves at (50, 100).
    const float inf = std::numeric_limits<float>::infinity();
    float tx = dir.x > 1e-6f ? (f.x1 - from.x) / dir.x : dir.x < -1e-6f ? (f.x0 - from.x) / dir.x : inf;
    float ty = dir.y > 1e-6f ? (f.y1 - from.y) / dir.y : dir.y < -1e-6f ? (f.y0 - from.y) / dir.y : inf;
    float t = std::min(tx, ty);
    // With no movement on either axis the start point itself is returned.
    if (!std::isfinite(t)) t = 0;
    return from + dir * t;
}

}  // namespace

ProgressTimer::ProgressTimer() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = true;
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->autorelease();
    p->setSprite(sprite);
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is read once, here; a sprite resized later needs another setSprite call for the bar
    // and the anchor to follow.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN fails both comparisons inside clamp and would pass through it, so it is replaced first.
    if (std::isnan(percentage)) percentage = 0;
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::barFraction() const {
    const float alpha = _percentage / 100.0f;
    // Along an axis with rate r the shown length is 1 - r (1 - alpha), placed
    // so that the midpoint divides the hidden part in the same proportion.
    const float lenX = 1 - _barChangeRate.x * (1 - alpha), lenY = 1 - _barChangeRate.y * (1 - alpha);
    // At 25 percent with rate (1, 0), lenX is 0.25 and lenY is 1. Midpoint x = 0 shows 0 to 0.25
    // of the width; midpoint x = 0.5 starts at 0.5 * 0.75 = 0.375 and shows up to 0.625.
    return Rect(_midpoint.x * (1 - lenX), _midpoint.y * (1 - lenY), lenX, lenY);
}

// Returns how many quads were written to out, at most capacity. Zero means there is nothing to
// draw.
int ProgressTimer::buildQuads(Quad* out, int capacity) const {
    if (!_sprite || capacity <= 0 || _percentage <= 0) return 0;
    Quad whole;
    if (!_sprite->localQuad(&whole)) return 0;
    const QuadFrame f = frameOf(whole);
    const Color3B sc = _sprite->getColor();
    const Color4B color(sc.r, sc.g, sc.b, _sprite->getOpacity());
    const Size size = getContentSize();

    if (_type == Type::Bar) {
        const Rect part = barFraction();
        // The fractions refer to the content size, while the sprite's quad may cover less of it.
        // The shown part is therefore cut to the quad, and may vanish entirely.
        const float x0 = std::max(f.x0, part.minX() * size.width), x1 = std::min(f.x1, part.maxX() * size.width);
        const float y0 = std::max(f.y0, part.minY() * size.height), y1 = std::min(f.y1, part.maxY() * size.height);
        if (x1 <= x0 || y1 <= y0) return 0;
        out[0] = makeQuad(f, Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1), color);
        return 1;
    }

    // Radial: a clockwise fan from twelve o'clock (anticlockwise when reversed).
    const Vec2 centre(f.x0 + (f.x1 - f.x0) * _midpoint.x, f.y0 + (f.y1 - f.y0) * _midpoint.y);
    const float sweep = 2 * kPi * _percentage / 100.0f;
    const float sign = _reverse ? -1.0f : 1.0f;
    // Swapping the usual atan2 arguments measures the angle from straight up, growing clockwise;
    // sign mirrors it for the reverse direction. Negative results are shifted into 0 to 2 pi, so a
    // point directly right of the centre gets pi / 2, a quarter of the sweep.
    auto angleOf = [&](Vec2 p) {
        float a = std::atan2(sign * (p.x - centre.x), p.y - centre.y);
        return a < 0 ? a + 2 * kPi : a;
    };
    // Listed in the order the sweep meets them. The rim is not sorted later, and neighbouring
    // points are joined, so another order would make the triangles overlap.
    std::vector<Vec2> corners = {Vec2(f.x1, f.y1), Vec2(f.x1, f.y0), Vec2(f.x0, f.y0), Vec2(f.x0, f.y1)};
    if (_reverse) corners = {Vec2(f.x0, f.y1), Vec2(f.x0, f.y0), Vec2(f.x1, f.y0), Vec2(f.x1, f.y1)};
    std::vector<Vec2> rim;
    rim.push_back(leaveBox(centre, Vec2(0, 1), f));
    for (const Vec2& c : corners) {
        float a = angleOf(c);
        // Angle 0 is skipped because the first ray already ends at a corner straight above the
        // centre.
        if (a > 0 && a < sweep) rim.push_back(c);
    }
    rim.push_back(leaveBox(centre, Vec2(sign * std::sin(sweep), std::cos(sweep)), f));
    int n = 0;
    // Each pair of neighbouring rim points forms a triangle with the centre, stored as a quad
    // whose last two corners coincide. At 50 percent with a centred midpoint the rim is top, upper
    // right, lower right, bottom: three quads.
    for (size_t i = 0; i + 1 < rim.size() && n < capacity; ++i)
        out[n++] = makeQuad(f, centre, rim[i], rim[i + 1], rim[i + 1], color);
    return n;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (!_sprite || !_sprite->getTexture() || displayedOpacity == 0) return;
    // Eight is enough: a full radial sweep has at most two ray ends and four corners, hence five
    // triangles, and a bar needs one quad.
    Quad quads[8];
    const int n = buildQuads(quads, 8);
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
        for (Vec2& p : quads[i].pos) p = worldTransform.apply(p);
        // Scales the sprite's own opacity by the inherited one: 200 at a displayed opacity of 128
        // becomes 100.
        quads[i].color.a = static_cast<uint8_t>(quads[i].color.a * displayedOpacity / 255);
    }
    renderer.drawQuads(_sprite->getTexture()->handleFor(renderer), quads, n,
                       _sprite->isBlendAdditive() ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace engine
