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
        return true;  // whole row
    }
    float a = (0 - v0) / dv, b = (1 - v0) / dv;
    if (a > b) std::swap(a, b);
    *from = std::max(*from, a);
    *to = std::min(*to, b);
    return *from < *to;
}

}  // namespace

void premultiplyPixels(const uint32_t* straight, uint32_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = straight[i], a = p >> 24;
        out[i] = (a << 24) | (scale255((p >> 16) & 0xFF, a) << 16) | (scale255((p >> 8) & 0xFF, a) << 8) |
                 scale255(p & 0xFF, a);
    }
}

bool rasterizeParallelogram(const CanvasView& canvas, const TexelView& texture, const Vec2 pos[4], const Vec2 uv[4],
                            Color4B tint, bool additive) {
    const Vec2 e1 = pos[1] - pos[0], e2 = pos[2] - pos[0];
    const float span = std::max({std::fabs(e1.x), std::fabs(e1.y), std::fabs(e2.x), std::fabs(e2.y), 1.0f});
    const Vec2 opposite = pos[1] + e2;
    if (!near(opposite.x, pos[3].x, span * 1e-3f) || !near(opposite.y, pos[3].y, span * 1e-3f)) return false;
    const Vec2 uvOpposite = uv[1] + (uv[2] - uv[0]);
    if (!near(uvOpposite.x, uv[3].x, 1e-4f) || !near(uvOpposite.y, uv[3].y, 1e-4f)) return false;
    for (int k = 0; k < 4; ++k)  // keeps the fixed-point stepping far from overflow
        if (!(uv[k].x >= -1 && uv[k].x <= 2 && uv[k].y >= -1 && uv[k].y <= 2)) return false;
    if (!texture.pixels || texture.width <= 0 || texture.height <= 0 || tint.a == 0) return true;

    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return true;  // no area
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
    if (texture.width > 8192 || texture.height > 8192) return false;  // beyond the fixed-point range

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
        const float u = uv[0].x + du.x * s + dv.x * t;
        const float v = uv[0].y + du.y * s + dv.y * t;
        const float uStep = du.x * sx + dv.x * tx, vStep = du.y * sx + dv.y * tx;
        // Texel coordinates (sample points at texel centres) in 16.16 fixed point.
        int32_t fu = static_cast<int32_t>(std::lround((u * texW - 0.5f) * 65536.0f));
        int32_t fv = static_cast<int32_t>(std::lround((v * texH - 0.5f) * 65536.0f));
        const int32_t fuStep = static_cast<int32_t>(std::lround(uStep * texW * 65536.0f));
        const int32_t fvStep = static_cast<int32_t>(std::lround(vStep * texH * 65536.0f));
        uint32_t* row = canvas.pixels + static_cast<size_t>(y) * canvas.pitch;
        const int maxX = texture.width - 1, maxY = texture.height - 1;
        for (int x = xa; x < xb; ++x, fu += fuStep, fv += fvStep) {
            // Bilinear sample of the four nearest texels.
            const int ix = fu >> 16, iy = fv >> 16;  // floors, also below zero
            const uint32_t wx = (static_cast<uint32_t>(fu) >> 8) & 0xFF, wy = (static_cast<uint32_t>(fv) >> 8) & 0xFF;
            const int x0 = std::clamp(ix, 0, maxX), x1 = std::clamp(ix + 1, 0, maxX);
            const int yA = std::clamp(iy, 0, maxY), yB = std::clamp(iy + 1, 0, maxY);
            const uint32_t* rowA = texture.pixels + static_cast<size_t>(yA) * texture.width;
            const uint32_t* rowB = texture.pixels + static_cast<size_t>(yB) * texture.width;
            const uint32_t t0 = rowA[x0], t1 = rowA[x1], t2 = rowB[x0], t3 = rowB[x1];
            if ((t0 | t1 | t2 | t3) == 0) continue;  // all clear
            // Texels are premultiplied, so a plain weighted sum filters them
            // without dark fringes. Two channels ride in one word (8.8 each).
            const uint32_t w0 = ((256 - wx) * (256 - wy)) >> 8, w1 = (wx * (256 - wy)) >> 8;
            const uint32_t w2 = ((256 - wx) * wy) >> 8, w3 = 256 - w0 - w1 - w2;  // sum exactly 256
            const uint32_t rb =
                (t0 & 0x00FF00FFu) * w0 + (t1 & 0x00FF00FFu) * w1 + (t2 & 0x00FF00FFu) * w2 + (t3 & 0x00FF00FFu) * w3;
            const uint32_t ag = ((t0 >> 8) & 0x00FF00FFu) * w0 + ((t1 >> 8) & 0x00FF00FFu) * w1 +
                                ((t2 >> 8) & 0x00FF00FFu) * w2 + ((t3 >> 8) & 0x00FF00FFu) * w3;
            uint32_t a = (ag >> 24) & 0xFF;
            if (a == 0) continue;
            // Premultiplied colour of the sample (0..255).
            uint32_t r = (rb >> 24) & 0xFF, g = (ag >> 8) & 0xFF, b = (rb >> 8) & 0xFF;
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

}  // namespace engine
