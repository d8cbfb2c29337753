// Read first: the renderer backend that draws through an SDL_Renderer. Quads
// arrive in design space; the viewport maps them to pixels (uniform scale, y
// flipped: up in design, down in pixels) and SDL_RenderGeometry draws them as
// two triangles each, so any affine transform is exact. Used both for the
// desktop window and, on a software SDL renderer, for headless screenshots.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // The SDL renderer stays the caller's unless ownsRenderer; a surface passed
    // here is freed with the backend (the software renderer's canvas).
    SdlRenderer(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* canvas = nullptr, bool presents = true);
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
        std::vector<uint32_t> cpu; // premultiplied ARGB8888 copy, kept on the software canvas only
    };
    struct TargetState {
        SDL_Texture* previous = nullptr;
        Mapping mapping;
        bool clipped = false;
        SDL_Rect clip{};
    };

    SDL_FPoint toPixels(Vec2 p) const { return {p.x * _map.sx + _map.ox, p.y * _map.sy + _map.oy}; }
    void applyClip();
    void submitToSdl(SDL_Texture* texture, const Quad* quads, int count);
    bool drawsDirectly(const Quad& quad) const;
    static bool turnsItsPicture(const Quad& quad);
    void submitTurned(SDL_Texture* texture, const TextureInfo& info, const Quad& quad);
    void drawDirectly(const TextureInfo& info, const Quad& quad, BlendMode blend);
    Image readCurrentTarget(int width, int height);

    SDL_Renderer* _renderer;
    bool _ownsRenderer;
    SDL_Surface* _canvas;
    bool _presents;
    bool _software = false; // SDL's software renderer (headless canvas or a software window)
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

} // namespace engine
