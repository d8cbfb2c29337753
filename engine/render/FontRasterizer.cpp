// Read first: the installed text rasterizer (see FontRasterizer.h).
#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {
std::shared_ptr<FontRasterizer>& installed() {
    static std::shared_ptr<FontRasterizer> rasterizer;
    return rasterizer;
}
}  // namespace

FontRasterizer* FontRasterizer::shared() { return installed().get(); }

void FontRasterizer::setShared(std::shared_ptr<FontRasterizer> rasterizer) { installed() = std::move(rasterizer); }

}  // namespace engine
