// Read first: the engine's sound facility. The game asks for music and effects
// by relative path ("sound/bg.mp3"); a backend plays them (SDL_mixer) or keeps a
// list of what was asked (the recording backend used by tests). The host picks
// the backend at start-up through the bootstrap (platform/boot/Bootstrap.h),
// which calls Audio::setShared.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect (0 when it could not be played).
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    virtual void stopAllEffects() = 0;

    // The backend the game talks to. Never null: a silent backend stands in
    // until the host installs one.
    static Audio& shared();
    static void setShared(std::shared_ptr<Audio> audio);
};

}  // namespace engine
