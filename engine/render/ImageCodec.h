// Read first: how the engine turns picture files into pixels without knowing
// any image library. The bootstrap (platform/boot/Bootstrap.h) installs the
// SDL decoder and PNG writer for every host and fixture; TextureCache asks it to decode the bytes of a PNG or JPEG file.
// Without a decoder every picture decodes to an empty image, which the
// texture cache shows as its placeholder.
#pragma once
#include <functional>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Decodes file bytes to RGBA32 (straight alpha, rows top first); an empty
// image (and, when `why` is given, a short reason) when the bytes are not a
// picture it understands. Decoders do not log: their caller does, once.
using ImageDecoder = std::function<Image(const std::string& bytes, const std::string& nameForLog, std::string* why)>;
// Writes an image as a PNG file; false (after its own log line) on failure.
using ImageEncoder = std::function<bool(const Image& image, const std::string& path)>;

class ImageCodec {
public:
    static void setDecoder(ImageDecoder decoder);
    static bool hasDecoder();
    // Empty image when no decoder is installed or the bytes are not a picture.
    static Image decode(const std::string& bytes, const std::string& nameForLog, std::string* why = nullptr);

    static void setEncoder(ImageEncoder encoder);
    // False (and a log line) when no encoder is installed or writing failed.
    static bool writePng(const Image& image, const std::string& path);
};

}  // namespace engine
