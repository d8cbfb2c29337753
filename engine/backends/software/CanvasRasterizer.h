// Read first: the canvas rasterizer of the software backend: it draws turned
// (rotated or sheared) sprites straight into the canvas, because SDL's
// software triangles are slow for these. Every pixel whose centre lies inside
// the quad takes a filtered (bilinear) sample, tinted and blended the way SDL
// blends (alpha: d = s*a + d*(1-a); additive: d = d + s*a, alpha kept). Quads
// that are not parallelograms are left to SDL (the function says so).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

struct CanvasView {
    uint32_t* pixels = nullptr;  // ARGB8888
    int width = 0, height = 0;
    int pitch = 0;                                       // in pixels
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // drawable pixels: [x0, x1) x [y0, y1)
};

struct TexelView {
    const uint32_t* pixels = nullptr;  // ARGB8888 with premultiplied colour, rows top first, tightly packed
    int width = 0, height = 0;
};

// The premultiplied copy of straight-alpha ARGB8888 pixels that TexelView wants.
void premultiplyPixels(const uint32_t* straight, uint32_t* out, size_t count);

// `pos` in canvas pixels (corners bottom-left, bottom-right, top-left,
// top-right as in Quad), `uv` the matching texture coordinates.
// Returns false (drawing nothing) when the quad or its texture mapping is not
// a parallelogram.
bool rasterizeParallelogram(const CanvasView& canvas, const TexelView& texture, const Vec2 pos[4], const Vec2 uv[4],
                            Color4B tint, bool additive);

}  // namespace engine
