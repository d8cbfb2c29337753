// Read first: the SDL-based services every backend factory installs into the
// engine on first use: the picture decoder (SDL2_image) and the text
// rasterizer (SDL2_ttf). Installing twice is harmless; a host or test that
// installed its own keeps it.
#pragma once

namespace engine {

void installSdlServices();

} // namespace engine
