// Read first: the headless renderer's factory. It draws into a surface in
// memory of the given pixel size: no window and no display, so tests, the
// desktop's --headless runs and the benchmarks can take screenshots anywhere.
#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

// A bad size is replaced by the design size (with a log line); when SDL cannot
// make the surface, the null renderer stands in (with a log line).
std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight);

}  // namespace engine
