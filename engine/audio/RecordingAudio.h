// Read first: an audio backend that plays nothing and keeps every request it
// got (what, which file, looping or not, and the clock time it was asked), so
// that tests can check what the game asked to hear.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"

namespace engine {

struct AudioEvent {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadEffect,
        PlayEffect,
        StopAllEffects
    };
    Kind kind;
    std::string path;  // empty for requests without a file
    bool loop = false;
    TimeOfDay time;  // Clock::shared().now() when the request came
};

class RecordingAudio : public Audio {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return _musicPlaying; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopAllEffects() override;

    const std::vector<AudioEvent>& events() const { return _events; }
    // Requests of one kind (and, when path is not empty, for that file).
    int count(AudioEvent::Kind kind, const std::string& path = "") const;
    // The paths of every effect played, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return _music; }
    void clear() { _events.clear(); }

private:
    void record(AudioEvent::Kind kind, const std::string& path = "", bool loop = false);

    std::vector<AudioEvent> _events;
    std::string _music;
    bool _musicPlaying = false;
    unsigned _nextEffectId = 1;
};

}  // namespace engine
