// Read first: the shared set-up of the game-data tests. Each test starts the
// engine through the bootstrap (platform/boot/Bootstrap.h) with a private
// folder as the only asset search path (tables are written there by the test),
// a fresh in-memory settings store, a manual clock and a recording audio
// backend, and no renderer; the data singletons are freed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/store/SettingsStore.h"
#include "platform/boot/Bootstrap.h"
#include "support/GameReset.h"
#include "support/TempDir.h"
#include "ui/SoundController.h"

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        savedPaths = engine::Assets::shared().searchPaths();
        engine::BootOptions options;
        options.renderer = engine::BootOptions::Screen::None;
        options.searchFirst = {dir};
        options.gameAssets = options.gameContent = false;
        boot = std::make_unique<engine::Bootstrap>(options);
        store = boot->settingsPtr();
        clock = boot->manualClockPtr();
        audio = boot->recordingAudioPtr();
        testsupport::resetGameSingletons();
    }

    void TearDown() override {
        testsupport::resetGameSingletons();
        store.reset();
        clock.reset();
        audio.reset();
        boot.reset();  // puts the clock, audio, store and search paths back
    }

    void write(const std::string& rel, const std::string& bytes) { tmp.write(rel, bytes); }

    testsupport::TempDir tmp;
    std::string dir;
    std::unique_ptr<engine::Bootstrap> boot;
    std::vector<std::string> savedPaths;
    std::shared_ptr<engine::SettingsStore> store;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::RecordingAudio> audio;
};
