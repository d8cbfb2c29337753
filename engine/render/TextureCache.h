// Read first: loads each picture once, by its relative path. A picture that is
// missing or cannot be decoded writes ONE log line and is replaced by a visible
// magenta-and-black checker, so a broken file never crashes the game and is
// easy to spot on screen; its size is the checker's (32 x 32).
#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // Never null. The texture stays cached (and alive) until removed.
    Texture* addImage(const std::string& path);
    // Caches pixels made in memory under `key` (replacing an older entry).
    Texture* addImage(const Image& image, const std::string& key);
    // The cached texture or nullptr; loads nothing.
    Texture* textureForKey(const std::string& path) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    int textureCount() const { return static_cast<int>(_textures.size()); }

    // The checker picture used for missing files.
    static Image placeholderImage();

private:
    TextureCache() = default;
    std::unordered_map<std::string, Ptr<Texture>> _textures;
};

}  // namespace engine
