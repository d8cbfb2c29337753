// Read first: the renderer that draws nothing (see NullRenderer.cpp). Needs no
// SDL and no display.
#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Renderer> createNullRenderer();

}  // namespace engine
