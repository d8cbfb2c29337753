// Read first: picture files in and out through SDL2_image (PNG and JPEG in,
// PNG out). decodeImage and writePng (declared in Backends.h) log their
// failures; decodeImageQuietly leaves the log line to its caller (the texture
// cache writes one line naming the picture).
#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

Image decodeImageQuietly(const std::string& bytes, const std::string& nameForLog, std::string* why);

} // namespace engine
