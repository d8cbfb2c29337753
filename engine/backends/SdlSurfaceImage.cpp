// Read first: see SdlSurfaceImage.h.
#include "engine/backends/SdlSurfaceImage.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace engine {

Image imageFromSurface(SDL_Surface* surface, std::string* why) {
    Image img;
    if (!surface) return img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        if (why) *why = SDL_GetError();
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

} // namespace engine
