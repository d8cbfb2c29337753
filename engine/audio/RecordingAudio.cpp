// Read first: see RecordingAudio.h. The music state follows the requests the
// way a real player would: play and resume start it, pause and stop end it
// (resume after stop does nothing, as there is no track to resume).
#include "engine/audio/RecordingAudio.h"

namespace engine {

void RecordingAudio::record(AudioEvent::Kind kind, const std::string& path, bool loop) {
    _events.push_back({kind, path, loop, Clock::shared().now()});
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) { record(AudioEvent::Kind::PreloadMusic, path); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    record(AudioEvent::Kind::PlayMusic, path, loop);
    _music = path;
    _musicPlaying = true;
}

void RecordingAudio::stopBackgroundMusic() {
    record(AudioEvent::Kind::StopMusic);
    _music.clear();
    _musicPlaying = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic);
    _musicPlaying = false;
}

void RecordingAudio::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    if (!_music.empty()) _musicPlaying = true;
}

void RecordingAudio::preloadEffect(const std::string& path) { record(AudioEvent::Kind::PreloadEffect, path); }

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    record(AudioEvent::Kind::PlayEffect, path, loop);
    return _nextEffectId++;
}

void RecordingAudio::stopAllEffects() { record(AudioEvent::Kind::StopAllEffects); }

int RecordingAudio::count(AudioEvent::Kind kind, const std::string& path) const {
    int n = 0;
    for (const auto& e : _events)
        if (e.kind == kind && (path.empty() || e.path == path)) ++n;
    return n;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : _events)
        if (e.kind == AudioEvent::Kind::PlayEffect) out.push_back(e.path);
    return out;
}

}  // namespace engine
