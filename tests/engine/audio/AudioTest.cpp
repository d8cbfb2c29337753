// Read first: the recording backend keeps every request with its clock time;
// the shared accessor always has a backend.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"

using engine::Audio;
using engine::AudioEvent;
using engine::ManualClock;
using engine::RecordingAudio;

// Drives the recording backend through the audio interface and reads back what it kept. A manual
// clock supplies the event times, and the music state is worked out from the order of play, pause,
// resume and stop. The last test swaps the process-wide backend and sets it back to the default
// with null.
TEST(EngineRecordingAudio, KeepsEveryRequestWithItsTime) {
    auto clock = std::make_shared<ManualClock>(1000, 250000);
    engine::Clock::setShared(clock);
    RecordingAudio audio;
    audio.playBackgroundMusic("sound/bg.mp3", true);
    clock->advanceMillis(100);
    audio.playEffect("sound/btn_click.mp3");
    audio.pauseBackgroundMusic();
    // The shared clock is put back before the checks, because a failing ASSERT leaves the test at
    // once and would skip it.
    engine::Clock::setShared(nullptr);

    ASSERT_EQ(audio.events().size(), 3u);
    EXPECT_EQ(audio.events()[0].kind, AudioEvent::Kind::PlayMusic);
    EXPECT_TRUE(audio.events()[0].loop);
    EXPECT_EQ(audio.events()[0].time.usec, 250000);
    EXPECT_EQ(audio.events()[1].path, "sound/btn_click.mp3");
    EXPECT_FALSE(audio.events()[1].loop);
    // 250000 microseconds at the start plus 100 ms, which is 100000, gives 350000.
    EXPECT_EQ(audio.events()[1].time.usec, 350000);
    EXPECT_EQ(audio.count(AudioEvent::Kind::PauseMusic), 1);
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"sound/btn_click.mp3"});
}

TEST(EngineRecordingAudio, MusicStateFollowsTheRequests) {
    RecordingAudio audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // nothing to resume
    audio.playBackgroundMusic("sound/bg.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    // Resume only continues paused music; after a stop there is nothing left to continue.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(EngineAudio, TheSharedBackendIsNeverNull) {
    Audio::shared().playEffect("sound/x.mp3");  // silent default
    auto recording = std::make_shared<RecordingAudio>();
    Audio::setShared(recording);
    Audio::shared().playEffect("sound/y.mp3");
    EXPECT_EQ(recording->count(AudioEvent::Kind::PlayEffect, "sound/y.mp3"), 1);
    Audio::setShared(nullptr);
    Audio::shared().playEffect("sound/z.mp3");
    // Only "y" was played while this recorder was installed; "x" came before it and "z" after it
    // was replaced.
    EXPECT_EQ(recording->events().size(), 1u);
}
