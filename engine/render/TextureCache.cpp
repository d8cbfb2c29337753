// Read first: the picture cache and its placeholder (see TextureCache.h).
#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

// Being a function-local static, the cache is destroyed at exit and lets go of its textures then;
// each one's destructor still looks itself up in Texture.cpp's live list.
TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Image TextureCache::placeholderImage() {
    constexpr int kSide = 32, kCell = 8;
    Image img;
    img.width = img.height = kSide;
    img.pixels.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Cells are 8 pixels wide, four to a side, and an even sum of column and row is
            // magenta: pixel (8,0) gives 1+0, black, and (8,8) gives 1+1, magenta.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            uint8_t* p = &img.pixels[(y * kSide + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return img;
}

// A failed load is cached like a good one, so later calls for the same path return the checker
// without touching the disk or logging again until the entry is removed.
Texture* TextureCache::addImage(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();

    Image image;
    std::string full = Assets::shared().fullPath(path);
    if (full.empty()) {
        log("missing picture: %s (showing a placeholder)", path.c_str());
    } else if (std::optional<std::string> bytes = readWholeFile(full)) {
        std::string why;
        image = ImageCodec::decode(*bytes, path, &why);
        if (image.empty()) log("broken picture: %s (%s; showing a placeholder)", path.c_str(), why.c_str());
    } else {
        log("unreadable picture: %s (showing a placeholder)", path.c_str());
    }
    // A missing, an unreadable and a broken file all end here with an empty image.
    bool placeholder = image.empty();
    if (placeholder) image = placeholderImage();
    Texture* t = Texture::createWithImage(std::move(image), path);
    if (placeholder) t->markPlaceholder();
    _textures[path] = t;
    return t;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    // No checker stands in here: pixels too few for the stated size give a 0 x 0 texture.
    Texture* t = Texture::createWithImage(image, key);
    _textures[key] = t;
    return t;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // erase returns the next entry, so the iterator advances only when nothing was erased.
        if (it->second.get() == texture) it = _textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& path) { _textures.erase(path); }

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // One reference is ours; an autoreleased texture not yet drained counts as used.
        if (it->second->referenceCount() == 1) it = _textures.erase(it);
        else ++it;
    }
}

// Textures held elsewhere live on, but adding their path again loads a second copy.
void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
