// Read first: the shared audio backend. Until the host installs one, a silent
// backend answers every request, so the game can always ask for sound.
#include "engine/audio/Audio.h"

namespace engine {
namespace {

class SilentAudio : public Audio {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override { _playing = true; }
    void stopBackgroundMusic() override { _playing = false; }
    void pauseBackgroundMusic() override { _playing = false; }
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return _playing; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return 0; }
    void stopAllEffects() override {}

private:
    bool _playing = false;
};

std::shared_ptr<Audio>& sharedSlot() {
    static std::shared_ptr<Audio> slot = std::make_shared<SilentAudio>();
    return slot;
}

}  // namespace

Audio& Audio::shared() { return *sharedSlot(); }

void Audio::setShared(std::shared_ptr<Audio> audio) {
    sharedSlot() = audio ? std::move(audio) : std::make_shared<SilentAudio>();
}

}  // namespace engine
