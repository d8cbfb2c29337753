// Read first: small helpers for the picture tests: a private folder that is
// put on the asset search path, solid and patterned test pictures written as
// PNG into it, and pixel access on RGBA32 images.
#pragma once
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"

namespace rendertest {

// Creates a fresh folder, makes it the only asset search path and removes it afterwards.
class AssetFolder {
public:
    AssetFolder();
    ~AssetFolder();
    const std::filesystem::path& path() const { return _path; }
    void writeText(const std::string& rel, const std::string& text) const;
    // Writes the image as PNG through the backend writer.
    void writePicture(const std::string& rel, const engine::Image& image) const;

private:
    std::filesystem::path _path;
};

engine::Image solidImage(int w, int h, engine::Color4B c);
engine::Color4B pixelAt(const engine::Image& img, int x, int y);
void setPixel(engine::Image& img, int x, int y, engine::Color4B c);
// Largest difference of any channel.
int channelDistance(engine::Color4B a, engine::Color4B b);

}  // namespace rendertest
