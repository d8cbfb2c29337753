// Read first: the window renderer's factory. The desktop host makes the SDL
// window and its SDL_Renderer (GL or SDL's software one, see --renderer) and
// hands the SDL_Renderer here; the backend draws into it and presents every
// frame. The class itself is in SdlRendererBackend.h (the software backend
// builds on it).
#pragma once
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {

// Renders through an SDL renderer the host made for its window; the host keeps
// owning it. A null SDL renderer gives the null renderer (and a log line).
std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* sdlRenderer);

}  // namespace engine
