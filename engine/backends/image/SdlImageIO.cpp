// Read first: SDL2_image decoding and PNG writing (see SdlImageIO.h).
#include "engine/backends/image/SdlImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/backends/Backends.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Larger pictures than this are refused: no content comes near it, and a
// hostile header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;

Image decode(const std::string& bytes, std::string* why) {
    Image img;
    if (bytes.empty()) {
        *why = "empty file";
        return img;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        *why = SDL_GetError();
        return img;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        *why = "unsupported size";
        SDL_FreeSurface(loaded);
        return img;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        *why = SDL_GetError();
        return img;
    }
    img.width = rgba->w;
    img.height = rgba->h;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.pixels[static_cast<size_t>(y) * img.width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}
} // namespace

Image decodeImageQuietly(const std::string& bytes, const std::string& nameForLog) {
    std::string why;
    return decode(bytes, &why);
}

Image decodeImage(const std::string& bytes, const std::string& nameForLog) {
    std::string why;
    Image img = decode(bytes, &why);
    if (img.empty()) log("cannot decode picture %s: %s", nameForLog.c_str(), why.c_str());
    return img;
}

bool writePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        log("cannot write %s: empty picture", path.c_str());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
