// Read first: the sound controller's repeat guard and music rules, checked
// against the recording audio backend and the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/data/DataFixture.h"

// The sound controller, from the data fixture that starts the recording audio and the manual clock.
class UiSoundController : public DataTest {};

using Kind = engine::AudioEvent::Kind;

TEST_F(UiSoundController, OneEffectIsNotRepeatedWithin199To248Milliseconds) {
    struct Case {
        int gapMs;
        int plays;
    };
    // 199 ms is always too soon and 249 ms never; between, the random margin decides.
    const Case cases[] = {{0, 1}, {100, 1}, {199, 1}, {249, 2}, {300, 2}};
    for (int seed = 0; seed < 20; ++seed) {
        for (const auto& c : cases) {
            SoundController::resetState();
            audio->clear();
            srand48(seed);
            SoundController* sound = SoundController::shareSoundController();
            sound->effectSound("btn_click");
            clock->advanceMillis(c.gapMs);
            sound->effectSound("btn_click");
            EXPECT_EQ(audio->count(Kind::PlayEffect, "sound/btn_click.mp3"), c.plays)
                << "gap " << c.gapMs << " seed " << seed;
        }
    }
}

// The margin is the next lrand48() draw modulo 50: a gap of exactly 199 + margin
// is still too soon and one millisecond more plays.
TEST_F(UiSoundController, TheMarginIsOneRandomDrawBetween0And49) {
    bool sawSmall = false, sawLarge = false;
    for (int seed = 0; seed < 100; ++seed) {
        srand48(seed);
        const int margin = static_cast<int>(lrand48() % 50);
        sawSmall |= margin < 10;
        sawLarge |= margin > 40;
        for (int extra : {0, 1}) {
            SoundController::resetState();
            audio->clear();
            srand48(seed);
            SoundController::shareSoundController()->effectSound("select");
            clock->advanceMillis(199 + margin + extra);
            SoundController::shareSoundController()->effectSound("select");
            EXPECT_EQ(audio->count(Kind::PlayEffect), extra == 0 ? 1 : 2) << "seed " << seed << " margin " << margin;
        }
    }
    EXPECT_TRUE(sawSmall && sawLarge);
}

TEST_F(UiSoundController, EffectsAreSoundFilesPlayedOnceEach) {
    SoundController* sound = SoundController::shareSoundController();
    sound->effectSound("line_crush");
    sound->effectSound("swap_fail");  // a different effect is not held back
    ASSERT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"sound/line_crush.mp3", "sound/swap_fail.mp3"}));
    for (const auto& e : audio->events()) EXPECT_FALSE(e.loop);
}

TEST_F(UiSoundController, WithSoundOffNothingPlaysAndNoTimeIsKept) {
    UserData::sharedUserData()->SetIsSoundOn(false);
    SoundController* sound = SoundController::shareSoundController();
    sound->effectSound("btn_click");
    EXPECT_EQ(audio->count(Kind::PlayEffect), 0);
    UserData::sharedUserData()->SetIsSoundOn(true);
    clock->advanceMillis(50);
    sound->effectSound("btn_click");  // not held back: the silent request kept no time
    EXPECT_EQ(audio->count(Kind::PlayEffect), 1);
}

TEST_F(UiSoundController, TheRepeatGuardSurvivesTheMillisecondCounterWrapping) {
    // The counter keeps 31 bits of milliseconds; put the clock 100 ms before it wraps.
    const int64_t wrapMs = int64_t(1) << 31;
    int64_t base = (clock->now().sec * 1000 / wrapMs + 1) * wrapMs - 100;
    clock->set(base / 1000, (base % 1000) * 1000);
    SoundController* sound = SoundController::shareSoundController();
    sound->effectSound("drop");
    clock->advanceMillis(300);
    sound->effectSound("drop");
    clock->advanceMillis(100);
    sound->effectSound("drop");
    EXPECT_EQ(audio->count(Kind::PlayEffect, "sound/drop.mp3"), 2);
}

TEST_F(UiSoundController, AskingForTheSameMusicAgainResumesIt) {
    SoundController* sound = SoundController::shareSoundController();
    sound->backgroundSound(101, true);
    sound->backgroundSound(101, true);
    ASSERT_EQ(audio->events().size(), 2u);
    EXPECT_EQ(audio->events()[0].kind, Kind::PlayMusic);
    EXPECT_EQ(audio->events()[0].path, "sound/bg.mp3");
    EXPECT_TRUE(audio->events()[0].loop);
    EXPECT_EQ(audio->events()[1].kind, Kind::ResumeMusic);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(UiSoundController, WithMusicOffTheTrackStartsPausedAndResumesWhenSwitchedOn) {
    UserData::sharedUserData()->SetIsMusicOn(false);
    SoundController* sound = SoundController::shareSoundController();
    sound->backgroundSound(101, true);
    ASSERT_EQ(audio->events().size(), 2u);
    EXPECT_EQ(audio->events()[0].kind, Kind::PlayMusic);
    EXPECT_EQ(audio->events()[1].kind, Kind::PauseMusic);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    sound->backgroundSound(101, true);  // still off: nothing
    EXPECT_EQ(audio->events().size(), 2u);

    UserData::sharedUserData()->SetIsMusicOn(true);
    sound->backgroundSound(101, true);
    EXPECT_EQ(audio->count(Kind::ResumeMusic), 1);
    EXPECT_EQ(audio->count(Kind::PlayMusic), 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(UiSoundController, OtherMusicNumbersPlayNothing) {
    SoundController* sound = SoundController::shareSoundController();
    sound->backgroundSound(7, true);
    EXPECT_TRUE(audio->events().empty());
    sound->backgroundSound(101, false);  // the second argument has no effect
    ASSERT_EQ(audio->count(Kind::PlayMusic), 1);
    EXPECT_TRUE(audio->events()[0].loop);
}
