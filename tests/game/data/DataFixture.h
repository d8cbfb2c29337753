// Read first: the shared set-up of the game-data tests. Each test gets a
// private folder that is the only asset search path (tables are written there
// by the test), a fresh in-memory settings store, a manual clock and a
// recording audio backend; the data singletons are freed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/SoundController.h"
#include "support/TempDir.h"
#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/store/SettingsStore.h"

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        savedPaths = engine::Assets::shared().searchPaths();
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(dir);
        store = engine::SettingsStore::openInMemory();
        engine::SettingsStore::setShared(store);
        clock = std::make_shared<engine::ManualClock>(1766400000, 0);
        engine::Clock::setShared(clock);
        audio = std::make_shared<engine::RecordingAudio>();
        engine::Audio::setShared(audio);
        freeSingletons();
    }

    void TearDown() override {
        freeSingletons();
        engine::Audio::setShared(nullptr);
        engine::Clock::setShared(nullptr);
        engine::SettingsStore::setShared(nullptr);
        engine::Assets::shared().clearSearchPaths();
        for (const auto& p : savedPaths) engine::Assets::shared().addSearchPath(p);
    }

    static void freeSingletons() {
        OnlineReward::destroyInstance();
        OnlineReward::times = 0;
        UserData::destroyInstance();
        TutorialData::destroyInstance();
        LevelData::destroyInstance();
        SoundController::resetState();
    }

    void write(const std::string& rel, const std::string& bytes) { tmp.write(rel, bytes); }

    testsupport::TempDir tmp;
    std::string dir;
    std::vector<std::string> savedPaths;
    std::shared_ptr<engine::SettingsStore> store;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::RecordingAudio> audio;
};
