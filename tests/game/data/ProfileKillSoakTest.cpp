// Read first: the player's progress survives the game being killed at any
// moment. A child process writes profile values in a loop, one frame's worth
// a round ending with the after-frame commit, and reports each finished round
// through a pipe; the parent kills
// it with SIGKILL after a random time, then opens the store: it must open
// without being set aside, pass SQLite's integrity check, hold at least the
// last reported round and never less than an earlier kill left. 20 kills
// here, 200 in the long soak (FF_SOAK=long); FF_SOAK_SEED changes the timing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "support/TempDir.h"

namespace {

[[noreturn]] void writeForever(const std::string& path, int reportFd, int start) {
    engine::SettingsStore::setShared(engine::SettingsStore::openFile(path));
    UserData::destroyInstance();
    UserData* user = UserData::sharedUserData();
    for (int round = start;; ++round) {
        user->SetUserGold(round);
        user->SetPropCnt(1, round);
        user->SetUnlockLevel(1 + round / 50 > 230 ? 230 : 1 + round / 50);
        user->SetLevelStarNum(1 + round % 200, 1 + round % 3);
        engine::SettingsStore::shared().commitFrame();
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(3);
    }
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace

TEST(DataProfileSoak, AWriterKilledAtRandomMomentsNeverLosesOrRollsBackAFlushedValue) {
    const bool longRun = std::getenv("FF_SOAK") && std::string(std::getenv("FF_SOAK")) == "long";
    const int kills = longRun ? 200 : 20;
    const char* seedText = std::getenv("FF_SOAK_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 14u);
    std::uniform_int_distribution<int> pause(0, 40);  // milliseconds the writer runs before the kill

    testsupport::TempDir dir;
    const std::string path = dir.file("settings.db");
    int seenGold = 0, seenProps = 0, seenUnlock = 0, rounds = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            writeForever(path, report[1], seenGold + 1);
        }
        close(report[1]);
        // Wait for the first round (the store opens first), then a random time more.
        int reported = seenGold;
        ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
            << "the writer ended before its first round";
        usleep(static_cast<useconds_t>(pause(random)) * 1000);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        for (int r; read(report[0], &r, sizeof r) == sizeof r;) reported = r;
        close(report[0]);
        rounds += reported - seenGold;

        ASSERT_EQ(integrityOf(path), "ok") << "after kill " << kill;
        engine::LogCapture log;
        engine::SettingsStore::setShared(engine::SettingsStore::openFile(path));
        UserData::destroyInstance();
        UserData* user = UserData::sharedUserData();
        const int gold = user->GetUserGold(), props = user->GetPropCnt(1), unlock = user->GetUnlockLevel();
        EXPECT_TRUE(log.lines().empty()) << "kill " << kill << ": " << log.lines()[0];
        // Every reported round was flushed; at most the round in flight went further.
        EXPECT_GE(gold, reported) << "kill " << kill;
        EXPECT_LE(gold, reported + 1) << "kill " << kill;
        EXPECT_GE(props, reported) << "kill " << kill;
        EXPECT_GE(gold, seenGold) << "kill " << kill;
        EXPECT_GE(props, seenProps) << "kill " << kill;
        EXPECT_GE(unlock, seenUnlock) << "kill " << kill;
        seenGold = gold;
        seenProps = props;
        seenUnlock = unlock;
        UserData::destroyInstance();
        engine::SettingsStore::setShared(nullptr);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(rounds, kills) << "the writer hardly ran";
    RecordProperty("rounds", rounds);
}
