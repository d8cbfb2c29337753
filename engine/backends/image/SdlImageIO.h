// Read first: picture files in and out through SDL2_image (PNG and JPEG in,
// PNG out). decodeImage and writePng log their failures; decodeImageQuietly
// leaves the log line to its caller (the texture cache writes one line naming
// the picture). installSdlServices (SdlServices.h) hands these to the engine.
#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Writes an RGBA32 image as PNG; false (and a log line) on failure.
bool writePng(const Image& image, const std::string& path);
// Reads a PNG or JPEG file's bytes into RGBA32; an empty image (and a log line) on failure.
Image decodeImage(const std::string& bytes, const std::string& nameForLog);
Image decodeImageQuietly(const std::string& bytes, const std::string& nameForLog, std::string* why);

}  // namespace engine
