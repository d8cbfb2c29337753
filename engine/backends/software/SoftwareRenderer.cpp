// Read first: the headless renderer. An SDL surface in memory is the screen
// and SDL's software renderer draws into it, so screenshots need no window and
// no display. The surface is the SDL renderer's canvas and is read directly.
#include <SDL.h>

#include "engine/backends/Backends.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        log("software renderer: bad size %dx%d, using 480x800", pixelWidth, pixelHeight);
        pixelWidth = 480;
        pixelHeight = 800;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!sdl) {
        log("software renderer unavailable (%s); drawing nothing", SDL_GetError());
        if (canvas) SDL_FreeSurface(canvas);
        return createNullRenderer();
    }
    return std::make_unique<SdlRenderer>(sdl, true, canvas, false);
}

std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* sdlRenderer) {
    if (!sdlRenderer) {
        log("no SDL renderer given; drawing nothing");
        return createNullRenderer();
    }
    return std::make_unique<SdlRenderer>(sdlRenderer, false, nullptr, true);
}

} // namespace engine
