// Read first: the renderer backend that draws through an SDL_Renderer.
// Supports: the whole Renderer contract. Quads arrive in design space; the
// viewport maps them to pixels (uniform scale, y flipped: up in design, down in
// pixels, spare pixels split evenly as a letterbox) and SDL_RenderGeometry
// draws them as two triangles each, so any affine transform is exact; alpha
// and additive blending; scissor clips; render targets (nested, upside down
// when asked); reading back the screen and any texture; on SDL's software
// renderer (a software window, the headless canvas) quads whose texture
// coordinates turn the picture are drawn as a turned copy or one triangle at a
// time, and upright quads as copies of a source rectangle rounded to whole
// texels, all placed on whole pixels.
// Does not: custom shaders, blend modes other than the two, mipmaps (linear
// filtering only), textures larger than the SDL renderer allows (a log line,
// handle 0).
// The window host hands it the SDL renderer of its window (createSdlRenderer,
// SdlRenderer.h). The software backend (software/) derives from it and draws
// turned quads itself; the protected part below is what it needs.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // The SDL renderer stays the caller's unless ownsRenderer; `presents` shows
    // every finished frame (a window), off for an off-screen canvas.
    SdlRenderer(SDL_Renderer* renderer, bool ownsRenderer, bool presents);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setViewport(const Rect& designVisible, int pixelWidth, int pixelHeight) override;
    TextureHandle createTexture(const Image& image) override;
    void destroyTexture(TextureHandle texture) override;
    void beginFrame(Color4B clear) override;
    void drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) override;
    void fillQuad(const Vec2 corners[4], Color4B color) override;
    void setClip(const Rect* designRect) override;
    void endFrame() override;
    TextureHandle createTarget(int width, int height) override;
    void beginTarget(TextureHandle target, const Rect& designArea, Color4B clear) override;
    void endTarget() override;
    Image readPixels() override;
    Image readTexture(TextureHandle texture) override;
    int quadsThisFrame() const override { return _quads; }

protected:
    SDL_Renderer* sdl() const { return _renderer; }
    SDL_FPoint toPixels(Vec2 p) const { return {p.x * _map.sx + _map.ox, p.y * _map.sy + _map.oy}; }
    bool drawingToTarget() const { return !_targets.empty(); }
    // The clip in output pixels; false when drawing is not clipped.
    bool pixelClip(SDL_Rect* out) const;
    void countQuads(int n) { _quads += n; }
    // True when the texture coordinates turn the picture (a sheet's rotated frame).
    static bool turnsItsPicture(const Quad& quad);
    // Told of every picture texture made, with its pixels converted to
    // straight-alpha ARGB8888, and of every texture destroyed.
    virtual void textureCreated(TextureHandle, const uint32_t* /*argb*/, int /*width*/, int /*height*/) {}
    virtual void textureDestroyed(TextureHandle) {}
    // Destroys every texture and (when owned) the SDL renderer now; a backend
    // that owns what the SDL renderer draws into calls it before freeing that.
    void release();

private:
    // Design space -> pixels of the current output: px = x * sx + ox, py = y * sy + oy.
    struct Mapping {
        float sx = 1, sy = -1, ox = 0, oy = 0;
        int width = 0, height = 0;
    };
    struct TextureInfo {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool target = false;
    };
    struct TargetState {
        SDL_Texture* previous = nullptr;
        Mapping mapping;
        bool clipped = false;
        SDL_Rect clip{};
    };

    void applyClip();
    void submitToSdl(SDL_Texture* texture, const Quad* quads, int count);
    void submitTurned(SDL_Texture* texture, const TextureInfo& info, const Quad& quad);
    bool isUprightOnScreen(const Quad& quad) const;
    void submitUpright(SDL_Texture* texture, const TextureInfo& info, const Quad& quad);
    Image readCurrentTarget(int width, int height);

    SDL_Renderer* _renderer;
    bool _ownsRenderer;
    bool _presents;
    bool _software = false;  // SDL's software renderer (the headless canvas or a software window)
    Mapping _screen;
    Mapping _map;
    bool _clipped = false;
    SDL_Rect _clip{};
    std::vector<TargetState> _targets;
    std::unordered_map<TextureHandle, TextureInfo> _textures;
    TextureHandle _nextHandle = 1;
    int _quads = 0;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine
