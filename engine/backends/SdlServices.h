// Read first: the SDL-based services the engine needs besides a renderer: the
// picture decoder and PNG writer (SDL2_image, image/) and the text rasterizer
// (SDL2_ttf, ttf/). The bootstrap installs them for every host and fixture,
// whatever the renderer (the null renderer still needs picture sizes for the
// layout); the software and window renderers install them too, for callers
// that make a renderer by hand. Installing twice is harmless; a host or test
// that installed its own keeps it.
#pragma once

namespace engine {

void installSdlServices();

}  // namespace engine
