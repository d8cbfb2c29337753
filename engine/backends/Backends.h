// Read first: the factories a host uses to pick its backends. The game and the
// engine never include SDL; only these factories (and platform/) know it.
#pragma once
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {

// Draws nothing; a first-class target for bots and benchmarks.
std::unique_ptr<Renderer> createNullRenderer();
// Renders into an off-screen surface of the given pixel size (no window, no display).
std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight);
// Renders through an SDL renderer the desktop host made for its window.
std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* sdlRenderer);

// Plays through SDL_mixer (opens the audio device; falls back to silence with a log line).
std::shared_ptr<Audio> createSdlMixerAudio();

// Writes an RGBA32 image as PNG; false (and a log line) on failure.
bool writePng(const Image& image, const std::string& path);
// Reads a PNG or JPEG file's bytes into RGBA32; an empty image (and a log line) on failure.
Image decodeImage(const std::string& bytes, const std::string& nameForLog);

} // namespace engine
