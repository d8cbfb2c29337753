// Read first: the audio backend that plays through SDL_mixer.
// Supports: background music (one track, looped or not, pause/resume) and
// effects (loaded once and kept, played on free channels), files found through
// Assets; at most 16 effects at once. Does not: volume control, stopping one
// effect (the ids it hands out only tell that an effect started).
// When the audio device cannot be opened, one line is logged and every request
// is silently ignored, so a machine without sound still runs the game.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>

#include "engine/backends/audio_sdl/SdlMixerAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SdlMixerAudio : public Audio {
public:
    SdlMixerAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio device (%s); playing silently", SDL_GetError());
            return;
        }
        _sdlAudio = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("audio: cannot open the audio device (%s); playing silently", Mix_GetError());
            return;
        }
        _open = true;
        Mix_AllocateChannels(16);
    }

    ~SdlMixerAudio() override {
        if (_open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& entry : _effects) Mix_FreeChunk(entry.second);
            if (_music) Mix_FreeMusic(_music);
            Mix_CloseAudio();
        }
        if (_sdlAudio) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void preloadBackgroundMusic(const std::string& path) override { loadMusic(path); }

    void playBackgroundMusic(const std::string& path, bool loop) override {
        if (!_open || !loadMusic(path)) return;
        if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) log("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
    }

    void stopBackgroundMusic() override {
        if (_open) Mix_HaltMusic();
    }
    void pauseBackgroundMusic() override {
        if (_open) Mix_PauseMusic();
    }
    void resumeBackgroundMusic() override {
        if (_open) Mix_ResumeMusic();
    }
    bool isBackgroundMusicPlaying() const override { return _open && Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void preloadEffect(const std::string& path) override { loadEffect(path); }

    unsigned playEffect(const std::string& path, bool loop) override {
        Mix_Chunk* chunk = loadEffect(path);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        return channel < 0 ? 0 : static_cast<unsigned>(channel) + 1;
    }

    void stopAllEffects() override {
        if (_open) Mix_HaltChannel(-1);
    }

private:
    bool loadMusic(const std::string& path) {
        if (!_open) return false;
        if (_music && _musicPath == path) return true;
        std::string full = findOnce(path);
        if (full.empty()) return false;
        Mix_Music* music = Mix_LoadMUS(full.c_str());
        if (!music) {
            if (_reported.insert(path).second) log("audio: cannot load %s (%s)", full.c_str(), Mix_GetError());
            return false;
        }
        if (_music) {
            Mix_HaltMusic();
            Mix_FreeMusic(_music);
        }
        _music = music;
        _musicPath = path;
        return true;
    }

    Mix_Chunk* loadEffect(const std::string& path) {
        if (!_open) return nullptr;
        auto found = _effects.find(path);
        if (found != _effects.end()) return found->second;
        std::string full = findOnce(path);
        if (full.empty()) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            if (_reported.insert(path).second) log("audio: cannot load %s (%s)", full.c_str(), Mix_GetError());
            return nullptr;
        }
        _effects[path] = chunk;
        return chunk;
    }

    // The full path of a sound; a missing sound is reported once, not at every request.
    std::string findOnce(const std::string& path) {
        std::string full = Assets::shared().fullPath(path);
        if (full.empty() && _reported.insert(path).second) log("missing file: %s", path.c_str());
        return full;
    }

    bool _sdlAudio = false;
    bool _open = false;
    Mix_Music* _music = nullptr;
    std::string _musicPath;
    std::map<std::string, Mix_Chunk*> _effects;
    std::set<std::string> _reported;
};

}  // namespace

std::shared_ptr<Audio> createSdlMixerAudio() { return std::make_shared<SdlMixerAudio>(); }

}  // namespace engine
