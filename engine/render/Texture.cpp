// Read first: textures and their lazily made backend handles (see Texture.h).
// Every live texture is listed so that a renderer going away can clear the
// handles made on it.
#include "engine/render/Texture.h"

#include <algorithm>
#include <unordered_set>

#include "engine/render/RendererLifetime.h"

namespace engine {

namespace {
// Kept for the whole run (never destroyed): textures held by other statics
// are released during exit and still look themselves up here.
std::unordered_set<Texture*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture*>();
    return *textures;
}
void listenForRenderers() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    addRendererGoneListener([](Renderer* r) { Texture::forgetRenderer(r); });
}
}  // namespace

Texture* Texture::createWithImage(Image image, const std::string& name) {
    listenForRenderers();
    auto* t = new Texture();
    if (image.pixels.size() < static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height) * 4) image = {};
    t->_width = image.empty() ? 0 : image.width;
    t->_height = image.empty() ? 0 : image.height;
    t->_image = std::move(image);
    t->_name = name;
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

Texture* Texture::createTarget(Renderer& renderer, int pixelWidth, int pixelHeight, const std::string& name) {
    listenForRenderers();
    auto* t = new Texture();
    t->_target = true;
    t->_name = name;
    t->_handle = renderer.createTarget(pixelWidth, pixelHeight);
    if (t->_handle) {
        t->_renderer = &renderer;
        t->_width = pixelWidth;
        t->_height = pixelHeight;
    }
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

Texture::~Texture() {
    liveTextures().erase(this);
    releaseHandle();
}

void Texture::releaseHandle() {
    if (_renderer && _handle) _renderer->destroyTexture(_handle);
    _renderer = nullptr;
    _handle = 0;
}

TextureHandle Texture::makeHandleFor(Renderer& renderer) {
    // A render target lives on the renderer that made it only.
    if (_target) return 0;
    if (_image.empty()) return 0;
    releaseHandle();
    _handle = renderer.createTexture(_image);
    _renderer = _handle ? &renderer : nullptr;
    return _handle;
}

void Texture::forgetRenderer(Renderer* renderer) {
    for (Texture* t : liveTextures()) {
        if (t->_renderer != renderer) continue;
        t->_renderer = nullptr;
        t->_handle = 0;
    }
}

}  // namespace engine
