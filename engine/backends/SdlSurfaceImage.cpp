// Read first: see SdlSurfaceImage.h.
#include "engine/backends/SdlSurfaceImage.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace engine {

Image imageFromSurface(SDL_Surface* surface, std::string* why) {
    Image img;
    if (!surface) return img;
    // Most pictures decode straight to RGBA32 already: then the pixels are
    // copied once, with no converted surface in between (launch decodes many).
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            if (why) *why = SDL_GetError();
            return img;
        }
    }
    img.width = rgba->w;
    img.height = rgba->h;
    const size_t row = static_cast<size_t>(img.width) * 4;
    SDL_LockSurface(rgba);
    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels);
    if (static_cast<size_t>(rgba->pitch) == row) {
        img.pixels.assign(src, src + row * img.height);
    } else {
        img.pixels.resize(row * img.height);
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&img.pixels[static_cast<size_t>(y) * row], src + static_cast<size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace engine
