// Read first: the audio backend that plays through SDL_mixer (see SdlMixerAudio.cpp).
#pragma once
#include <memory>

#include "engine/audio/Audio.h"

namespace engine {

// Opens the audio device; falls back to silence with a log line.
std::shared_ptr<Audio> createSdlMixerAudio();

}  // namespace engine
