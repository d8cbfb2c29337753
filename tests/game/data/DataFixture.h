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
        std::string pattern = (std::filesystem::temp_directory_path() / "ff-data-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        dir = made;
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
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void freeSingletons() {
        OnlineReward::destroyInstance();
        OnlineReward::times = 0;
        UserData::destroyInstance();
        TutorialData::destroyInstance();
        LevelData::destroyInstance();
        SoundController::resetState();
    }

    void write(const std::string& rel, const std::string& bytes) {
        auto full = std::filesystem::path(dir) / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    std::string dir;
    std::vector<std::string> savedPaths;
    std::shared_ptr<engine::SettingsStore> store;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::RecordingAudio> audio;
};
