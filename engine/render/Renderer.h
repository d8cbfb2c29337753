// Read first: the one contract every renderer backend implements.
//
// The scene tree never talks to SDL. Each frame the director calls beginFrame,
// then every visible node submits textured quads or filled rectangles already
// transformed to design space (the director's design resolution, y up, origin
// at the lower-left of the visible area), then endFrame. A backend maps design
// space to its pixels with the viewport set by setViewport.
//
// Textures are created from RGBA32 pixels (straight alpha, rows top first) and
// named by an opaque handle; handle 0 means "no texture" and draws nothing.
//
// What every backend owes its callers:
//   - quadsThisFrame counts every quad and fill submitted since beginFrame,
//     drawn or not, so a count never depends on the backend;
//   - a destroyed backend calls rendererDestroyed(this) (RendererLifetime.h)
//     before its handles go, so textures are made again on the next renderer;
//   - nothing it is given can crash it: bad sizes, unknown handles and empty
//     images draw nothing (a log line where a caller made a mistake);
//   - it opens with what it supports and what it does not.
//
// Backends, one folder each with its factory (engine/backends/Backends.h):
// sdl/ (the window, SDL_RenderGeometry), software/ (an SDL surface, no window:
// headless screenshots), null/ (draws nothing, no SDL).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

using TextureHandle = uint32_t;

// One textured, tinted quad. Corners are in design space in the order
// bottom-left, bottom-right, top-left, top-right; uv gives the matching
// texture coordinates (0..1, v = 0 at the top row of the picture).
struct Quad {
    Vec2 pos[4];
    Vec2 uv[4];
    Color4B color{255, 255, 255, 255};  // multiplied with the texture (alpha = opacity)
};

enum class BlendMode { Alpha, Additive };

// An RGBA32 picture in memory, rows top first, 4 bytes a pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Design-space rectangle shown and the output size in pixels.
    virtual void setViewport(const Rect& designVisible, int pixelWidth, int pixelHeight) = 0;

    virtual TextureHandle createTexture(const Image& image) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) = 0;
    // A filled, possibly rotated rectangle (four corners as in Quad) of one colour.
    virtual void fillQuad(const Vec2 corners[4], Color4B color) = 0;
    // Limit drawing to a design-space rectangle; pass nullptr to clear. Nodes clip
    // through pushClip / popClip below, which keep nested clips apart.
    virtual void setClip(const Rect* designRect) = 0;
    // Nested clips for the draw walk (a scroll view, the board's falling pieces):
    // drawing keeps inside the pushed rectangle cut to every one pushed before it;
    // popClip brings back the clip that was in force before the matching push.
    void pushClip(const Rect& designRect) {
        Rect clip = designRect;
        if (!_clips.empty()) {
            const Rect& outer = _clips.back();
            const float x0 = std::max(clip.minX(), outer.minX()), x1 = std::min(clip.maxX(), outer.maxX());
            const float y0 = std::max(clip.minY(), outer.minY()), y1 = std::min(clip.maxY(), outer.maxY());
            clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        _clips.push_back(clip);
        setClip(&_clips.back());
    }
    void popClip() {
        if (!_clips.empty()) _clips.pop_back();
        setClip(_clips.empty() ? nullptr : &_clips.back());
    }
    virtual void endFrame() = 0;

    // Draw into a texture instead of the screen (render textures). Between
    // beginTarget and endTarget, design space maps onto the target's pixels.
    virtual TextureHandle createTarget(int width, int height) = 0;
    virtual void beginTarget(TextureHandle target, const Rect& designArea, Color4B clear) = 0;
    virtual void endTarget() = 0;

    // The last finished frame (or target) as RGBA32; empty when the backend draws nothing.
    virtual Image readPixels() = 0;
    virtual Image readTexture(TextureHandle texture) = 0;

    // How many quads were submitted since the last beginFrame (tests and benchmarks).
    virtual int quadsThisFrame() const = 0;

private:
    std::vector<Rect> _clips;  // pushClip's stack, innermost last
};

}  // namespace engine
