// Read first: the SDL_mixer backend on a machine without sound: with SDL's
// dummy audio driver it plays (into nothing), with no usable device it logs
// one line and stays silent; missing sounds are reported once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::LogCapture;
using testsupport::TempDir;

namespace {

// A short mono 16-bit WAV of silence.
std::string tinyWav() {
    // At 22050 samples a second this is a tenth of a second, or 4410 bytes.
    const uint32_t samples = 2205, dataBytes = samples * 2;
    std::string w;
    // WAV numbers are little-endian, so the lowest byte is written first whatever the machine's
    // own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    // The RIFF size counts all that follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples.
    u32(36 + dataBytes);
    w += "WAVE";
    w += "fmt ";
    u32(16);
    // Format 1 is plain PCM; the next value is the channel count.
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes each.
    u32(44100);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w += std::string(dataBytes, '\0');
    return w;
}

// Each test picks its own SDL audio driver through the environment and sees only a temporary
// folder as content. Both are process-wide, so the old values are saved first and restored
// afterwards.
class EngineSdlMixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // An unset variable must be unset again later, not set to an empty string.
        hadDriver = old != nullptr;
        if (old) oldDriver = old;
        saved = engine::Assets::shared().searchPaths();
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(dir.path());
    }
    void TearDown() override {
        if (hadDriver) setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        engine::Assets::shared().clearSearchPaths();
        for (const auto& p : saved) engine::Assets::shared().addSearchPath(p);
    }
    TempDir dir;
    bool hadDriver = false;
    std::string oldDriver;
    std::vector<std::string> saved;
};

}  // namespace

TEST_F(EngineSdlMixerAudio, PlaysThroughTheDummyDriverAndReportsAMissingSoundOnce) {
    // The driver has to be chosen before the backend is created, since that is when the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir.write("sound/btn_click.wav", tinyWav());
    LogCapture log;
    auto audio = engine::createSdlMixerAudio();
    // The first log line is read only when the check fails, and then at least one line exists.
    ASSERT_FALSE(log.contains("audio:")) << log.lines()[0];
    EXPECT_NE(audio->playEffect("sound/btn_click.wav"), 0u);
    EXPECT_EQ(audio->playEffect("sound/none.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("sound/none.mp3"), 0u);
    EXPECT_EQ(log.count("missing file: sound/none.mp3"), 1);
    audio->playBackgroundMusic("sound/bg.mp3", true);  // missing too: no crash, one line
    EXPECT_EQ(log.count("missing file: sound/bg.mp3"), 1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->stopAllEffects();

    dir.write("sound/music.wav", tinyWav());
    // Looping keeps this very short sound from running out between the checks.
    audio->playBackgroundMusic("sound/music.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(EngineSdlMixerAudio, WithoutADeviceItLogsOneLineAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    dir.write("sound/btn_click.wav", tinyWav());
    LogCapture log;
    auto audio = engine::createSdlMixerAudio();
    EXPECT_EQ(log.count("playing silently"), 1);
    // The file exists, so the 0 comes from the lack of a device and not from a missing sound.
    EXPECT_EQ(audio->playEffect("sound/btn_click.wav"), 0u);
    audio->playBackgroundMusic("sound/btn_click.wav", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Counted after all the requests: none of them added a line to the one from creation.
    EXPECT_EQ(log.lines().size(), 1u);
}
