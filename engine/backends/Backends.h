// Read first: every backend a host can pick, in one include. Each backend
// lives in its own folder with its factory beside it and implements one
// contract: renderers engine/render/Renderer.h, audio engine/audio/Audio.h,
// pictures and text engine/render/ImageCodec.h and FontRasterizer.h.
//   null/       NullRenderer     draws nothing; no SDL, no display (bots, benchmarks)
//   software/   SoftwareRenderer an SDL surface in memory: headless screenshots
//   sdl/        SdlRenderer      the desktop window (GL or SDL's software renderer)
//   audio_sdl/  SdlMixerAudio    plays music and effects through SDL_mixer
//   image/      SdlImageIO       PNG and JPEG in, PNG out (SDL2_image)
//   ttf/        SdlTtfRasterizer TTF label text (SDL2_ttf)
// The recording audio backend (tests) is engine/audio/RecordingAudio.h.
// The game and the engine never include SDL; only the backends and platform/ do.
#pragma once

#include "engine/backends/SdlServices.h"
#include "engine/backends/audio_sdl/SdlMixerAudio.h"
#include "engine/backends/image/SdlImageIO.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/software/SoftwareRenderer.h"
