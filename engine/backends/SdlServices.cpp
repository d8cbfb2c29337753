// Read first: installs the SDL picture decoder and text rasterizer (see SdlServices.h).
#include "engine/backends/SdlServices.h"

#include "engine/backends/image/SdlImageIO.h"
#include "engine/backends/ttf/SdlTtfRasterizer.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/ImageCodec.h"

namespace engine {

void installSdlServices() {
    static bool writerInstalled = false;
    if (!ImageCodec::hasDecoder()) ImageCodec::setDecoder(&decodeImageQuietly);
    if (!writerInstalled) {
        writerInstalled = true;
        ImageCodec::setEncoder(&writePng);
    }
    if (!FontRasterizer::shared()) FontRasterizer::setShared(std::make_shared<SdlTtfRasterizer>());
}

}  // namespace engine
