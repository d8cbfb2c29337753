// Read first: the installed picture decoder (see ImageCodec.h).
#include "engine/render/ImageCodec.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Keeps one decoder and one encoder for the whole process, each a function object that is empty
// until installed, and passes requests on to whichever is there. Installing an empty function
// takes the old one out again, because every request tests the stored one first.
ImageDecoder& installedDecoder() {
    static ImageDecoder decoder;
    return decoder;
}
ImageEncoder& installedEncoder() {
    static ImageEncoder encoder;
    return encoder;
}
}  // namespace

void ImageCodec::setEncoder(ImageEncoder encoder) { installedEncoder() = std::move(encoder); }

bool ImageCodec::writePng(const Image& image, const std::string& path) {
    if (!installedEncoder()) {
        log("cannot write %s: no picture writer installed", path.c_str());
        return false;
    }
    return installedEncoder()(image, path);
}

void ImageCodec::setDecoder(ImageDecoder decoder) { installedDecoder() = std::move(decoder); }

bool ImageCodec::hasDecoder() { return static_cast<bool>(installedDecoder()); }

Image ImageCodec::decode(const std::string& bytes, const std::string& nameForLog, std::string* why) {
    if (!installedDecoder()) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log("no picture decoder installed; pictures show as placeholders");
        }
        if (why) *why = "no picture decoder";
        return {};
    }
    // A caller may leave why null; this local string stands in so the decoder gets a pointer it
    // can write its reason to.
    std::string ignored;
    return installedDecoder()(bytes, nameForLog, why ? why : &ignored);
}

}  // namespace engine
