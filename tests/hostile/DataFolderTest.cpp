// Read first: one game per data folder. A second game started on a folder in
// use says so in one line, exits with status 1 and writes nothing there; once
// the first game is gone (even killed), the folder is free again, and the
// player's progress came through both games and the kill. Inside one
// process the lock and the bootstrap tell the JNI host the same way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "RunProgram.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "platform/boot/Bootstrap.h"
#include "platform/boot/DataFolderLock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every file of the folder with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> snapshot(const fs::path& dir) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = {e.file_size(), e.last_write_time()};
    return files;
}

// The player's coins and unlocked level in the folder's store, written or read the way the
// game does (through its profile).
void writeProgress(const fs::path& data, int coins, int level) {
    fs::create_directories(data);
    auto store = engine::SettingsStore::openFile((data / "settings.db").string());
    engine::SettingsStore::setShared(store);
    UserData::destroyInstance();
    UserData::sharedUserData()->SetUserGold(coins);
    UserData::sharedUserData()->SetUnlockLevel(level);
    UserData::sharedUserData()->commitNow();
    UserData::destroyInstance();
    engine::SettingsStore::setShared(nullptr);
}

std::pair<int, int> readProgress(const fs::path& data, bool* setAside) {
    engine::LogCapture log;
    auto store = engine::SettingsStore::openFile((data / "settings.db").string());
    engine::SettingsStore::setShared(store);
    UserData::destroyInstance();
    const std::pair<int, int> progress = {UserData::sharedUserData()->GetUserGold(),
                                          UserData::sharedUserData()->GetUnlockLevel()};
    UserData::destroyInstance();
    engine::SettingsStore::setShared(nullptr);
    *setAside = log.contains("moved it to");
    return progress;
}

pid_t startGame(const fs::path& data) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string program = testsupport::programPath(), folder = data.string();
        execl(program.c_str(), program.c_str(), "--headless", "--frames", "10000000", "--data-dir", folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

}  // namespace

TEST(HostileDataFolder, ASecondGameOnAFolderInUseSaysSoExitsAndWritesNothing) {
    testsupport::TempDir dir;
    const fs::path data = fs::path(dir.path()) / "data";
    writeProgress(data, 55, 7);
    const pid_t first = startGame(data);
    ASSERT_GT(first, 0);
    // The first game has its lock and its store once the store's journal is there.
    for (int i = 0; i < 600 && !fs::exists(data / "settings.db-wal"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(data / engine::DataFolderLock::kFileName));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = snapshot(data);

    const auto second = testsupport::runProgram({"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(second.status, 1) << second.all();
    ASSERT_EQ(second.lines.size(), 1u) << second.all();
    EXPECT_NE(second.lines[0].find("is in use by another game (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.lines[0];
    // The first game may have written meanwhile; the second added nothing.
    for (const auto& [name, _] : snapshot(data)) EXPECT_TRUE(before.count(name)) << "the second game made " << name;

    // Killed, the first game leaves the folder free.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    const auto third = testsupport::runProgram({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(third.status, 0) << third.all();
    EXPECT_EQ(third.count("in use"), 0) << third.all();

    // The player's progress came through both games and the kill.
    bool setAside = true;
    EXPECT_EQ(readProgress(data, &setAside), std::make_pair(55, 7));
    EXPECT_FALSE(setAside);
}

TEST(HostileDataFolder, TheBootstrapOfASecondGameKeepsItsStoreInMemoryAndSaysWhy) {
    testsupport::TempDir dir;
    std::string why;
    bool held = false;
    auto lock = engine::DataFolderLock::take(dir.path(), &why, &held);
    ASSERT_TRUE(lock) << why;
    {
        auto again = engine::DataFolderLock::take(dir.path(), &why, &held);
        EXPECT_FALSE(again);
        EXPECT_TRUE(held);
        EXPECT_NE(why.find("in use by another game (process " + std::to_string(getpid()) + ")"), std::string::npos)
            << why;
    }
    {
        engine::BootOptions options;
        options.dataDir = dir.path();
        engine::Bootstrap boot(options);
        EXPECT_NE(boot.folderInUse().find("in use by another game"), std::string::npos);
        EXPECT_EQ(boot.settings().path(), "");
        boot.settings().setIntegerForKey("USER_GOLD", 5);
    }
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "settings.db"));
    lock.reset();
    engine::BootOptions options;
    options.dataDir = dir.path();
    engine::Bootstrap boot(options);
    EXPECT_EQ(boot.folderInUse(), "");
    EXPECT_EQ(boot.settings().path(), (fs::path(dir.path()) / "settings.db").string());
}
