// Read first: turns an SDL surface of any pixel format into the engine's
// RGBA32 Image. Shared by the picture decoder and the text rasterizer.
#pragma once
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

// Takes the surface over (it is freed here). On failure the image is empty and,
// when `why` is given, it holds SDL's reason.
Image imageFromSurface(SDL_Surface* surface, std::string* why = nullptr);

}  // namespace engine
