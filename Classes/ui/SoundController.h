// Read first: plays the background music and the sound effects, honouring the
// player's music and sound switches. Effects are asked for by short names
// ("btn_click" plays "sound/btn_click.mp3"); one effect is not repeated within
// 199 to 248 ms, so a burst of identical requests plays once.
#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"

class SoundController : public engine::Ref {
public:
    static SoundController* shareSoundController();

    // Starts music 101 ("sound/bg.mp3", looping); asking again for the music
    // already chosen resumes it (when music is on) instead of restarting it.
    // The second argument has no effect.
    void backgroundSound(int music, bool loop);
    // Plays "sound/<name>.mp3" once, when sound is on and it was not just played.
    void effectSound(std::string name);

    // Forgets the music chosen and when each effect last played.
    static void resetState();

    static constexpr int kMainMusic = 101;

private:
    SoundController() = default;

    static int m_bgmId;
    // Effect path -> when it last played, in milliseconds (low 31 bits).
    static std::map<std::string, long> m_lastPlayed;
};
