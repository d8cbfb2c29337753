// Read first: see SoundController.h. Times are the clock's milliseconds kept
// to their low 31 bits; the gap since an effect last played is taken modulo
// 2^31 too, so the repeat guard keeps working when that counter wraps.
#include "ui/SoundController.h"

#include <cstdlib>
#include <utility>

#include "data/UserData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"

namespace {

constexpr long kLow31 = 0x7fffffffL;

long nowMillis() {
    engine::TimeOfDay t = engine::Clock::shared().now();
    return static_cast<long>((t.sec * 1000 + t.usec / 1000) & kLow31);
}

}  // namespace

int SoundController::m_bgmId = 0;
std::map<std::string, long> SoundController::m_lastPlayed;

SoundController* SoundController::shareSoundController() {
    static SoundController* instance = new SoundController();
    return instance;
}

void SoundController::resetState() {
    m_bgmId = 0;
    m_lastPlayed.clear();
}

void SoundController::backgroundSound(int music, bool) {
    engine::Audio& audio = engine::Audio::shared();
    if (music == m_bgmId) {
        if (UserData::sharedUserData()->GetIsMusicOn()) audio.resumeBackgroundMusic();
        return;
    }
    m_bgmId = music;
    if (music != kMainMusic) return;
    audio.playBackgroundMusic("sound/bg.mp3", true);
    // Started and paused at once, so switching music on later resumes it.
    if (!UserData::sharedUserData()->GetIsMusicOn()) audio.pauseBackgroundMusic();
}

void SoundController::effectSound(std::string name) {
    // The board plays a dozen effects a move: the path is built in one piece and looked up once.
    std::string path;
    path.reserve(name.size() + 10);
    path.append("sound/").append(name).append(".mp3");
    auto last = m_lastPlayed.find(path);
    if (last != m_lastPlayed.end()) {
        long r = lrand48() % 50;
        long gap = (nowMillis() - last->second) & kLow31;
        if (gap <= 199 + r) return;
    }
    if (!UserData::sharedUserData()->GetIsSoundOn()) return;
    engine::Audio::shared().playEffect(path, false);
    if (last != m_lastPlayed.end()) last->second = nowMillis();
    else m_lastPlayed.emplace(std::move(path), nowMillis());
}
