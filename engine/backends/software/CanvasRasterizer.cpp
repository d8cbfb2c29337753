// Read first: the turned-sprite fast path (see CanvasRasterizer.h). Each row
// of the quad's bounding box is cut to the span where the quad's own
// coordinates (s, t) stay in [0, 1); s, t and the texture coordinates are
// linear along the row, so the inner loop only adds.
#include "engine/backends/software/CanvasRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// x * a / 255 for bytes, rounded.
inline uint32_t scale255(uint32_t x, uint32_t a) {
    uint32_t v = x * a + 128;
    return (v + (v >> 8)) >> 8;
}

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// The x-range (pixel centres) where lo <= v0 + dv * x < hi holds.
bool spanFor(float v0, float dv, float* from, float* to) {
    if (std::fabs(dv) < 1e-12f) {
        if (v0 < 0 || v0 >= 1) return false;
        return true; // whole row
    }
    float a = (0 - v0) / dv, b = (1 - v0) / dv;
    if (a > b) std::swap(a, b);
    *from = std::max(*from, a);
    *to = std::min(*to, b);
    return *from < *to;
}

} // namespace

bool rasterizeParallelogram(const CanvasView& canvas, const TexelView& texture, const Vec2 pos[4], const Vec2 uv[4],
                            Color4B tint, bool additive) {
    const Vec2 e1 = pos[1] - pos[0], e2 = pos[2] - pos[0];
    const float span = std::max({std::fabs(e1.x), std::fabs(e1.y), std::fabs(e2.x), std::fabs(e2.y), 1.0f});
    const Vec2 opposite = pos[1] + e2;
    if (!near(opposite.x, pos[3].x, span * 1e-3f) || !near(opposite.y, pos[3].y, span * 1e-3f)) return false;
    const Vec2 uvOpposite = uv[1] + (uv[2] - uv[0]);
    if (!near(uvOpposite.x, uv[3].x, 1e-4f) || !near(uvOpposite.y, uv[3].y, 1e-4f)) return false;
    if (!texture.pixels || texture.width <= 0 || texture.height <= 0 || tint.a == 0) return true;

    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return true; // no area
    // (s, t) of a canvas point: s along e1, t along e2.
    const float sx = e2.y / det, sy = -e2.x / det, tx = -e1.y / det, ty = e1.x / det;
    const Vec2 du = uv[1] - uv[0], dv = uv[2] - uv[0];

    float minY = std::min({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    float maxY = std::max({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    float minX = std::min({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    float maxX = std::max({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    const int y0 = std::max(canvas.clipY0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(canvas.clipY1, static_cast<int>(std::ceil(maxY)));
    const int xLimit0 = std::max(canvas.clipX0, static_cast<int>(std::floor(minX)));
    const int xLimit1 = std::min(canvas.clipX1, static_cast<int>(std::ceil(maxX)));
    if (y0 >= y1 || xLimit0 >= xLimit1) return true;

    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const float texW = static_cast<float>(texture.width), texH = static_cast<float>(texture.height);

    for (int y = y0; y < y1; ++y) {
        const float cy = y + 0.5f;
        // s and t at x = 0 of this row (pixel centre x = 0.5 is added below).
        const float sRow = (0 - pos[0].x) * sx + (cy - pos[0].y) * sy;
        const float tRow = (0 - pos[0].x) * tx + (cy - pos[0].y) * ty;
        float from = -1e30f, to = 1e30f;
        if (!spanFor(sRow, sx, &from, &to) || !spanFor(tRow, tx, &from, &to)) continue;
        // Pixel x is drawn when its centre x + 0.5 lies in [from, to).
        int xa = std::max(xLimit0, static_cast<int>(std::ceil(from - 0.5f)));
        int xb = std::min(xLimit1, static_cast<int>(std::ceil(to - 0.5f)));
        if (xa >= xb) continue;
        const float cx = xa + 0.5f;
        float s = sRow + sx * cx, t = tRow + tx * cx;
        float u = uv[0].x + du.x * s + dv.x * t;
        float v = uv[0].y + du.y * s + dv.y * t;
        const float uStep = du.x * sx + dv.x * tx, vStep = du.y * sx + dv.y * tx;
        uint32_t* row = canvas.pixels + static_cast<size_t>(y) * canvas.pitch;
        for (int x = xa; x < xb; ++x, u += uStep, v += vStep) {
            // Bilinear sample of the four nearest texels, weighted by their
            // alpha (premultiplied) so transparent texels add no dark fringe.
            const float fx = u * texW - 0.5f, fy = v * texH - 0.5f;
            // fx, fy >= -0.5 inside the quad, so truncating fx + 1 floors fx.
            const int ix = static_cast<int>(fx + 1.0f) - 1, iy = static_cast<int>(fy + 1.0f) - 1;
            const uint32_t wx = static_cast<uint32_t>(std::clamp((fx - ix) * 256.0f, 0.0f, 256.0f));
            const uint32_t wy = static_cast<uint32_t>(std::clamp((fy - iy) * 256.0f, 0.0f, 256.0f));
            const int x0 = std::clamp(ix, 0, texture.width - 1), x1 = std::clamp(ix + 1, 0, texture.width - 1);
            const int yA = std::clamp(iy, 0, texture.height - 1), yB = std::clamp(iy + 1, 0, texture.height - 1);
            const uint32_t* rowA = texture.pixels + static_cast<size_t>(yA) * texture.width;
            const uint32_t* rowB = texture.pixels + static_cast<size_t>(yB) * texture.width;
            const uint32_t t0 = rowA[x0], t1 = rowA[x1], t2 = rowB[x0], t3 = rowB[x1];
            // Weights out of 256, times each texel's alpha: at most 65280 in all.
            const uint32_t p0 = (((256 - wx) * (256 - wy)) >> 8) * (t0 >> 24);
            const uint32_t p1 = ((wx * (256 - wy)) >> 8) * (t1 >> 24);
            const uint32_t p2 = (((256 - wx) * wy) >> 8) * (t2 >> 24);
            const uint32_t p3 = ((wx * wy) >> 8) * (t3 >> 24);
            const uint32_t sa = p0 + p1 + p2 + p3;
            if (sa == 0) continue;
            auto channel = [&](int shift) {
                const uint32_t sum = p0 * ((t0 >> shift) & 0xFF) + p1 * ((t1 >> shift) & 0xFF) +
                                     p2 * ((t2 >> shift) & 0xFF) + p3 * ((t3 >> shift) & 0xFF);
                return std::min<uint32_t>(255, (sum + 32640) / 65280);
            };
            uint32_t a = std::min<uint32_t>(255, (sa + 128) >> 8);
            // Premultiplied colour of the sample (0..255).
            uint32_t r = channel(16), g = channel(8), b = channel(0);
            if (ta != 255) {
                a = scale255(a, ta);
                r = scale255(r, ta);
                g = scale255(g, ta);
                b = scale255(b, ta);
            }
            if (a == 0) continue;
            if (!white) {
                r = scale255(r, tr);
                g = scale255(g, tg);
                b = scale255(b, tb);
            }
            uint32_t& d = row[x];
            if (additive) {
                const uint32_t dr = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + r);
                const uint32_t dg = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + g);
                const uint32_t db = std::min<uint32_t>(255, (d & 0xFF) + b);
                d = (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
            } else {
                const uint32_t na = 255 - a;
                const uint32_t dr = r + scale255((d >> 16) & 0xFF, na);
                const uint32_t dg = g + scale255((d >> 8) & 0xFF, na);
                const uint32_t db = b + scale255(d & 0xFF, na);
                const uint32_t da = a + scale255(d >> 24, na);
                d = (std::min<uint32_t>(255, da) << 24) | (std::min<uint32_t>(255, dr) << 16) |
                    (std::min<uint32_t>(255, dg) << 8) | std::min<uint32_t>(255, db);
            }
        }
    }
    return true;
}

} // namespace engine
