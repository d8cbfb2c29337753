// Read first: the SDL_Renderer backend (what it supports: SdlRendererBackend.h)
// and the window renderer's factory (SdlRenderer.h).
#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/backends/sdl/SdlRendererBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backends/SdlServices.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/RendererLifetime.h"

namespace engine {

namespace {

// Textures live in the renderer's native 32-bit layout; pictures arrive as RGBA32.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* sdlRenderer) {
    if (!sdlRenderer) {
        log("no SDL renderer given; drawing nothing");
        return createNullRenderer();
    }
    return std::make_unique<SdlRenderer>(sdlRenderer, false, true);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool ownsRenderer, bool presents)
    : _renderer(renderer), _ownsRenderer(ownsRenderer), _presents(presents) {
    installSdlServices();
    SDL_RendererInfo rendererInfo;
    _software =
        _renderer && SDL_GetRendererInfo(_renderer, &rendererInfo) == 0 && (rendererInfo.flags & SDL_RENDERER_SOFTWARE);
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    setViewport(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), w, h);
}

SdlRenderer::~SdlRenderer() { release(); }

void SdlRenderer::release() {
    if (!_renderer) return;
    rendererDestroyed(this);
    for (auto& entry : _textures) SDL_DestroyTexture(entry.second.texture);
    _textures.clear();
    if (_ownsRenderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
}

void SdlRenderer::setViewport(const Rect& designVisible, int pixelWidth, int pixelHeight) {
    Mapping m;
    m.width = pixelWidth;
    m.height = pixelHeight;
    float dw = designVisible.size.width, dh = designVisible.size.height;
    if (dw > 0 && dh > 0 && pixelWidth > 0 && pixelHeight > 0) {
        // One scale for both axes; any spare pixels are split evenly (letterbox).
        float scale = std::min(pixelWidth / dw, pixelHeight / dh);
        float padX = (pixelWidth - dw * scale) / 2, padY = (pixelHeight - dh * scale) / 2;
        m.sx = scale;
        m.sy = -scale;
        m.ox = padX - designVisible.origin.x * scale;
        m.oy = pixelHeight - padY + designVisible.origin.y * scale;
    }
    _screen = m;
    if (_targets.empty()) _map = m;
}

TextureHandle SdlRenderer::createTexture(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return 0;
    SDL_Texture* t = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        log("cannot create a %dx%d texture: %s", image.width, image.height, SDL_GetError());
        return 0;
    }
    std::vector<uint32_t> converted(static_cast<size_t>(image.width) * image.height);
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4,
                      kTextureFormat, converted.data(), image.width * 4);
    SDL_UpdateTexture(t, nullptr, converted.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    TextureHandle h = _nextHandle++;
    _textures[h] = TextureInfo{t, image.width, image.height, false};
    textureCreated(h, converted.data(), image.width, image.height);
    return h;
}

void SdlRenderer::destroyTexture(TextureHandle texture) {
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
    textureDestroyed(texture);
}

void SdlRenderer::beginFrame(Color4B clear) {
    while (!_targets.empty()) endTarget();
    SDL_SetRenderTarget(_renderer, nullptr);
    _map = _screen;
    _clipped = false;
    applyClip();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    _quads = 0;
}

void SdlRenderer::drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) {
    if (count <= 0 || !quads) return;
    _quads += count;
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    const TextureInfo& info = it->second;
    SDL_SetTextureBlendMode(info.texture, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (!_software) {
        submitToSdl(info.texture, quads, count);
        return;
    }
    // SDL's software renderer blits an upright quad as a rectangle copy, which
    // only knows plain and flipped pictures: a quad whose texture coordinates
    // turn the picture (a sheet's rotated frame) would come out mirrored across
    // its diagonal. Such quads are handed to SDL as a turned copy or one
    // triangle at a time, which SDL maps texel by texel.
    // An upright quad showing an upright block is copied here too: SDL would find its
    // source rectangle by truncating texture coordinate times size, which for sizes
    // such as 41 or 47 falls a texel short and stretches the picture by a row.
    int run = 0;
    for (int q = 0; q < count; ++q) {
        const bool turned = turnsItsPicture(quads[q]);
        if (!turned && !isUprightOnScreen(quads[q])) continue;
        submitToSdl(info.texture, quads + run, q - run);
        if (turned) submitTurned(info.texture, info, quads[q]);
        else submitUpright(info.texture, info, quads[q]);
        run = q + 1;
    }
    submitToSdl(info.texture, quads + run, count - run);
}

bool SdlRenderer::isUprightOnScreen(const Quad& quad) const {
    SDL_FPoint px[4];
    for (int k = 0; k < 4; ++k) px[k] = toPixels(quad.pos[k]);
    return px[0].y == px[1].y && px[2].y == px[3].y && px[0].x == px[2].x && px[1].x == px[3].x && px[0].x != px[1].x &&
           px[0].y != px[2].y;
}

void SdlRenderer::submitUpright(SDL_Texture* texture, const TextureInfo& info, const Quad& quad) {
    const SDL_FPoint a = toPixels(quad.pos[0]), b = toPixels(quad.pos[3]);
    // Corners: 0 bottom-left, 3 top-right in design space; either may be the pixel top-left.
    const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
    const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
    const float u0 = std::min(quad.uv[0].x, quad.uv[3].x), u1 = std::max(quad.uv[0].x, quad.uv[3].x);
    const float v0 = std::min(quad.uv[0].y, quad.uv[3].y), v1 = std::max(quad.uv[0].y, quad.uv[3].y);
    const int sx = static_cast<int>(std::lround(u0 * info.width)), sy = static_cast<int>(std::lround(v0 * info.height));
    const SDL_Rect src{sx, sy, static_cast<int>(std::lround(u1 * info.width)) - sx,
                       static_cast<int>(std::lround(v1 * info.height)) - sy};
    const SDL_FRect dst{left, top, right - left, bottom - top};
    // A picture whose texture coordinates run against the screen is a flipped copy.
    const bool flipX = (quad.uv[1].x < quad.uv[0].x) != (toPixels(quad.pos[1]).x < a.x);
    const bool flipY = (quad.uv[2].y < quad.uv[0].y) != (toPixels(quad.pos[2]).y < a.y);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlRenderer::turnsItsPicture(const Quad& quad) {
    // Upright on screen with the texture upright too (or flipped): SDL's copy is right.
    const bool uvUpright = quad.uv[0].y == quad.uv[1].y && quad.uv[2].y == quad.uv[3].y &&
                           quad.uv[0].x == quad.uv[2].x && quad.uv[1].x == quad.uv[3].x;
    return !uvUpright;
}

void SdlRenderer::submitTurned(SDL_Texture* texture, const TextureInfo& info, const Quad& quad) {
    SDL_FPoint px[4];
    for (int k = 0; k < 4; ++k) px[k] = toPixels(quad.pos[k]);
    // An upright quad showing a turned block of its texture: a copy of that
    // block, turned by a multiple of 90 degrees (and maybe flipped), which SDL
    // does texel for texel. Find the turn that puts every corner in place.
    const bool upright = px[0].y == px[1].y && px[2].y == px[3].y && px[0].x == px[2].x && px[1].x == px[3].x;
    float u0 = quad.uv[0].x, u1 = u0, v0 = quad.uv[0].y, v1 = v0;
    for (const Vec2& uv : quad.uv) {
        u0 = std::min(u0, uv.x), u1 = std::max(u1, uv.x), v0 = std::min(v0, uv.y), v1 = std::max(v1, uv.y);
    }
    if (upright && u1 > u0 && v1 > v0) {
        const float cx = (px[0].x + px[3].x) / 2, cy = (px[0].y + px[3].y) / 2;
        const float quadW = std::fabs(px[1].x - px[0].x), quadH = std::fabs(px[2].y - px[0].y);
        for (int turn = 0; turn < 4; ++turn) {
            for (int flip = 0; flip < 2; ++flip) {
                const float dw = turn % 2 ? quadH : quadW, dh = turn % 2 ? quadW : quadH;
                static const float kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
                bool fits = true;
                for (int k = 0; k < 4 && fits; ++k) {
                    float a = (quad.uv[k].x - u0) / (u1 - u0), b = (quad.uv[k].y - v0) / (v1 - v0);
                    if (flip) a = 1 - a;
                    const float x = a * dw - dw / 2, y = b * dh - dh / 2;
                    const float rx = x * kCos[turn] - y * kSin[turn], ry = x * kSin[turn] + y * kCos[turn];
                    fits = std::fabs(cx + rx - px[k].x) < 0.5f && std::fabs(cy + ry - px[k].y) < 0.5f;
                }
                if (!fits) continue;
                const SDL_Rect src{static_cast<int>(std::lround(u0 * info.width)),
                                   static_cast<int>(std::lround(v0 * info.height)),
                                   static_cast<int>(std::lround((u1 - u0) * info.width)),
                                   static_cast<int>(std::lround((v1 - v0) * info.height))};
                // Turned about the copy's own top-left corner, which is placed so that
                // the turned copy's top-left lands on the quad's: every number SDL sees
                // is a whole pixel, whatever the parity of the sides (turned about its
                // centre, a copy whose sides differ in parity would start on a half
                // pixel, which SDL rounds a pixel away).
                const float left = std::round(std::min(px[0].x, px[1].x)), top = std::round(std::min(px[0].y, px[2].y));
                const float w = std::round(dw), h = std::round(dh);
                static const float kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};
                const float spanX = turn % 2 ? h : w, spanY = turn % 2 ? w : h;
                const SDL_FRect dst{left + kCornerX[turn] * spanX, top + kCornerY[turn] * spanY, w, h};
                const SDL_FPoint pivot{0, 0};
                SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
                SDL_SetTextureAlphaMod(texture, quad.color.a);
                SDL_RenderCopyExF(_renderer, texture, &src, &dst, 90.0 * turn, &pivot,
                                  flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                return;
            }
        }
    }
    // Otherwise one triangle at a time, which SDL never takes for a rectangle.
    SDL_Vertex v[4];
    const SDL_Color c = toSdl(quad.color);
    for (int k = 0; k < 4; ++k) {
        v[k].position = px[k];
        v[k].color = c;
        v[k].tex_coord = {quad.uv[k].x, quad.uv[k].y};
    }
    const int first[3] = {0, 1, 2}, second[3] = {2, 1, 3};
    SDL_RenderGeometry(_renderer, texture, v, 4, first, 3);
    SDL_RenderGeometry(_renderer, texture, v, 4, second, 3);
}

void SdlRenderer::submitToSdl(SDL_Texture* texture, const Quad* quads, int count) {
    if (count <= 0) return;
    _vertices.resize(static_cast<size_t>(count) * 4);
    _indices.resize(static_cast<size_t>(count) * 6);
    for (int q = 0; q < count; ++q) {
        const Quad& quad = quads[q];
        SDL_Color c = toSdl(quad.color);
        for (int k = 0; k < 4; ++k) {
            SDL_Vertex& v = _vertices[q * 4 + k];
            v.position = toPixels(quad.pos[k]);
            v.color = c;
            v.tex_coord = {quad.uv[k].x, quad.uv[k].y};
        }
        // Corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
        int* idx = &_indices[q * 6];
        int base = q * 4;
        idx[0] = base + 0;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base + 2;
        idx[4] = base + 1;
        idx[5] = base + 3;
    }
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), count * 4, _indices.data(), count * 6);
}

bool SdlRenderer::pixelClip(SDL_Rect* out) const {
    if (!_clipped) return false;
    *out = _clip;
    return true;
}

void SdlRenderer::fillQuad(const Vec2 corners[4], Color4B color) {
    ++_quads;
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
        v[k].position = toPixels(corners[k]);
        v[k].color = toSdl(color);
        v[k].tex_coord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
}

void SdlRenderer::setClip(const Rect* designRect) {
    if (!designRect) {
        _clipped = false;
    } else {
        SDL_FPoint a = toPixels(designRect->origin);
        SDL_FPoint b = toPixels(Vec2(designRect->maxX(), designRect->maxY()));
        int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
            x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
            y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        _clipped = true;
        _clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    if (_clipped && _clip.w > 0 && _clip.h > 0) {
        SDL_RenderSetClipRect(_renderer, &_clip);
    } else if (_clipped) {
        // An empty clip hides everything; SDL treats an empty rect as "no clip".
        SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(_renderer, &outside);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlRenderer::endFrame() {
    while (!_targets.empty()) endTarget();
    SDL_RenderFlush(_renderer);
    if (_presents) SDL_RenderPresent(_renderer);
}

TextureHandle SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    SDL_Texture* t = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TextureHandle h = _nextHandle++;
    _textures[h] = {t, width, height, true};
    return h;
}

void SdlRenderer::beginTarget(TextureHandle target, const Rect& designArea, Color4B clear) {
    auto it = _textures.find(target);
    if (it == _textures.end() || !it->second.target) {
        log("render target %u does not exist", target);
        return;
    }
    TargetState saved;
    saved.previous = SDL_GetRenderTarget(_renderer);
    saved.mapping = _map;
    saved.clipped = _clipped;
    saved.clip = _clip;
    _targets.push_back(saved);

    SDL_SetRenderTarget(_renderer, it->second.texture);
    Mapping m;
    m.width = it->second.width;
    m.height = it->second.height;
    // Each axis is stretched to the target; a negative height turns the picture
    // upside down (bottom row first, as GL framebuffers hold it).
    float dw = designArea.size.width, dh = designArea.size.height;
    if (dw != 0 && dh != 0) {
        m.sx = m.width / dw;
        m.sy = -m.height / dh;
        m.ox = -designArea.origin.x * m.sx;
        m.oy = m.height - designArea.origin.y * m.sy;
    }
    _map = m;
    _clipped = false;
    applyClip();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::endTarget() {
    if (_targets.empty()) return;
    TargetState s = _targets.back();
    _targets.pop_back();
    SDL_SetRenderTarget(_renderer, s.previous);
    _map = s.mapping;
    _clipped = s.clipped;
    _clip = s.clip;
    applyClip();
}

Image SdlRenderer::readCurrentTarget(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), width * 4) != 0) {
        log("cannot read pixels: %s", SDL_GetError());
        img = {};
    }
    applyClip();
    return img;
}

Image SdlRenderer::readPixels() {
    SDL_Texture* current = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, nullptr);
    Image img = readCurrentTarget(_screen.width, _screen.height);
    SDL_SetRenderTarget(_renderer, current);
    return img;
}

Image SdlRenderer::readTexture(TextureHandle texture) {
    auto it = _textures.find(texture);
    if (it == _textures.end()) return {};
    const TextureInfo& info = it->second;
    SDL_Texture* current = SDL_GetRenderTarget(_renderer);
    Image img;
    if (info.target) {
        SDL_SetRenderTarget(_renderer, info.texture);
        img = readCurrentTarget(info.width, info.height);
    } else {
        // Plain textures cannot be read back; copy one onto a scratch target first.
        SDL_Texture* scratch =
            SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, info.width, info.height);
        if (scratch) {
            SDL_SetRenderTarget(_renderer, scratch);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderClear(_renderer);
            SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(_renderer, info.texture, nullptr, nullptr);
            SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
            img = readCurrentTarget(info.width, info.height);
            SDL_SetRenderTarget(_renderer, current);
            SDL_DestroyTexture(scratch);
        }
    }
    SDL_SetRenderTarget(_renderer, current);
    applyClip();
    return img;
}

}  // namespace engine
