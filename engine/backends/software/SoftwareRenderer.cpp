// Read first: the headless renderer. An SDL surface in memory is the screen
// and SDL's software renderer draws into it, so screenshots need no window and
// no display; the surface is read directly.
// Supports: the whole Renderer contract, as the SDL backend it derives from
// (sdl/SdlRendererBackend.h), with one path of its own: turned (rotated or
// sheared) quads and quads showing a turned picture (a sheet's rotated frame)
// on the screen are drawn straight into the surface by the canvas rasterizer
// (CanvasRasterizer.h, filtered and blended the way SDL blends), because SDL's
// software triangles are slow and its rectangle copy cannot turn a picture;
// upright quads, quads into render targets and quads the rasterizer declines
// go through SDL (which turns pictures there as the SDL backend says), in
// submission order. Keeps a premultiplied copy of every picture texture for that.
// Does not: present anything, vsync, or share textures with another renderer.
#include "engine/backends/software/SoftwareRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/backends/null/NullRenderer.h"
#include "engine/backends/sdl/SdlRendererBackend.h"
#include "engine/backends/software/CanvasRasterizer.h"
#include "engine/core/Constants.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Texels {
    int width = 0, height = 0;
    std::vector<uint32_t> premultiplied;  // ARGB8888
};

// Upright quads (plain or scaled) are blitted by SDL, fast and filtered.
bool isTurned(const Quad& quad) {
    const bool upright = quad.pos[0].y == quad.pos[1].y && quad.pos[2].y == quad.pos[3].y &&
                         quad.pos[0].x == quad.pos[2].x && quad.pos[1].x == quad.pos[3].x;
    return !upright;
}

class SoftwareRenderer : public SdlRenderer {
public:
    SoftwareRenderer(SDL_Renderer* renderer, SDL_Surface* canvas)
        : SdlRenderer(renderer, true, false), _canvas(canvas) {}
    ~SoftwareRenderer() override {
        release();  // the SDL renderer draws into the canvas: it goes first
        SDL_FreeSurface(_canvas);
    }

    void drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) override {
        if (count <= 0 || !quads) return;
        auto it = _texels.find(texture);
        if (it == _texels.end() || drawingToTarget()) {
            SdlRenderer::drawQuads(texture, quads, count, blend);
            return;
        }
        int run = 0;
        for (int q = 0; q < count; ++q) {
            if (!isTurned(quads[q]) && !turnsItsPicture(quads[q])) continue;
            SdlRenderer::drawQuads(texture, quads + run, q - run, blend);
            if (drawOnCanvas(it->second, quads[q], blend)) countQuads(1);
            else SdlRenderer::drawQuads(texture, quads + q, 1, blend);
            run = q + 1;
        }
        SdlRenderer::drawQuads(texture, quads + run, count - run, blend);
    }

    Image readPixels() override {
        // The canvas holds the finished frame; read it directly.
        SDL_RenderFlush(sdl());
        Image img;
        img.width = _canvas->w;
        img.height = _canvas->h;
        img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
        SDL_ConvertPixels(img.width, img.height, _canvas->format->format, _canvas->pixels, _canvas->pitch,
                          SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4);
        return img;
    }

protected:
    void textureCreated(TextureHandle handle, const uint32_t* argb, int width, int height) override {
        Texels& t = _texels[handle];
        t.width = width;
        t.height = height;
        t.premultiplied.resize(static_cast<size_t>(width) * height);
        premultiplyPixels(argb, t.premultiplied.data(), t.premultiplied.size());
    }
    void textureDestroyed(TextureHandle handle) override { _texels.erase(handle); }

private:
    // False when the rasterizer declines the quad (not a parallelogram).
    bool drawOnCanvas(const Texels& texels, const Quad& quad, BlendMode blend) {
        SDL_RenderFlush(sdl());  // earlier SDL commands land first
        CanvasView canvas;
        canvas.pixels = static_cast<uint32_t*>(_canvas->pixels);
        canvas.width = _canvas->w;
        canvas.height = _canvas->h;
        canvas.pitch = _canvas->pitch / 4;
        canvas.clipX1 = canvas.width;
        canvas.clipY1 = canvas.height;
        SDL_Rect clip;
        if (pixelClip(&clip)) {
            canvas.clipX0 = std::max(0, clip.x);
            canvas.clipY0 = std::max(0, clip.y);
            canvas.clipX1 = std::min(canvas.width, clip.x + clip.w);
            canvas.clipY1 = std::min(canvas.height, clip.y + clip.h);
        }
        TexelView view{texels.premultiplied.data(), texels.width, texels.height};
        Vec2 pixels[4];
        for (int k = 0; k < 4; ++k) {
            SDL_FPoint p = toPixels(quad.pos[k]);
            pixels[k] = Vec2(p.x, p.y);
        }
        return rasterizeParallelogram(canvas, view, pixels, quad.uv, quad.color, blend == BlendMode::Additive);
    }

    SDL_Surface* _canvas;
    std::unordered_map<TextureHandle, Texels> _texels;
};

}  // namespace

std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        log("software renderer: bad size %dx%d, using %dx%d", pixelWidth, pixelHeight, kDesignPixelWidth,
            kDesignPixelHeight);
        pixelWidth = kDesignPixelWidth;
        pixelHeight = kDesignPixelHeight;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!sdl) {
        log("software renderer unavailable (%s); drawing nothing", SDL_GetError());
        if (canvas) SDL_FreeSurface(canvas);
        return createNullRenderer();
    }
    return std::make_unique<SoftwareRenderer>(sdl, canvas);
}

}  // namespace engine
