// Read first: the store keeps the player's progress through every fault a
// phone or a desktop meets: a full disk at start-up or in the middle of a won
// level (a real small tmpfs), another program holding the file locked at
// start-up (5 s) or while playing, a read-only file and a store written by a
// newer version. In each case the progress is shown while the fault lasts,
// the fault is told in one line however many frames pass, nothing is moved
// aside, and once the fault clears the file holds the progress and, where the
// store could save, the writes made during the fault.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

using engine::LogCapture;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

constexpr int kStars = 120;  // enough rows to span several pages

void writeProgress(SettingsStore& s, int unlock, int gold) {
    s.setStringForKey("UNLOCK_LEVEL", std::to_string(unlock));
    s.setIntegerForKey("USER_GOLD", gold);
    for (int level = 1; level <= kStars; ++level)
        s.setStringForKey("LEVEL_STAR_" + std::to_string(level), std::to_string(1 + (level + unlock) % 3));
}

void expectProgress(SettingsStore& s, int unlock, int gold, const std::string& when) {
    EXPECT_EQ(s.getStringForKey("UNLOCK_LEVEL"), std::to_string(unlock)) << when;
    EXPECT_EQ(s.getIntegerForKey("USER_GOLD", -1), gold) << when;
    int wrongStars = 0;
    for (int level = 1; level <= kStars; ++level)
        wrongStars +=
            s.getStringForKey("LEVEL_STAR_" + std::to_string(level)) != std::to_string(1 + (level + unlock) % 3);
    EXPECT_EQ(wrongStars, 0) << when;
}

int sqliteInt(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// Another program that takes the store's lock, says so through the pipe, and
// keeps it for `holdMs`: `everything` shuts readers out too (an exclusive
// connection), otherwise it holds the write lock as any writer would.
pid_t holdLock(const std::string& path, int holdMs, bool everything) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        const int rc = sqlite3_exec(db,
                                    everything ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                                 "CREATE TABLE IF NOT EXISTS other_program (x);"
                                               : "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other_program (x);",
                                    nullptr, nullptr, nullptr);
        char ok = rc == SQLITE_OK;
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        usleep(static_cast<useconds_t>(holdMs) * 1000);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(ready[1]);
    char ok = 0;
    if (read(ready[0], &ok, 1) != 1) ok = 0;
    close(ready[0]);
    return ok ? child : -1;
}

struct Place {
    std::unique_ptr<testsupport::SmallDisk> disk;
    std::unique_ptr<testsupport::TempDir> dir;
    std::string path;
    pid_t locker = -1;
};

struct FaultCase {
    const char* name;
    bool smallDisk;
    std::function<void(Place&)> beforeOpen;    // the fault as the game starts
    std::function<void(Place&)> whilePlaying;  // the fault arriving once the game runs
    std::function<void(Place&)> clear;
    SettingsStore::Saving saving;  // while the fault lasts, after the game's writes
    const char* line;              // the one line that tells it
    bool savesOnceCleared;         // the writes made during the fault reach the file
};

void waitForLocker(Place& p) {
    if (p.locker > 0) waitpid(p.locker, nullptr, 0);
    p.locker = -1;
}

class EngineSettingsStoreFault : public ::testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(EngineSettingsStoreFault, KeepsTheProgressAndSavesWhatItCanOnceTheFaultClears) {
    const FaultCase& c = GetParam();
    Place place;
    if (c.smallDisk) {
        place.disk = std::make_unique<testsupport::SmallDisk>(384 * 1024);
        if (!place.disk->ok()) GTEST_SKIP() << place.disk->why();
        place.path = place.disk->file("settings.db");
    } else {
        place.dir = std::make_unique<testsupport::TempDir>();
        place.path = place.dir->file("settings.db");
    }
    writeProgress(*SettingsStore::openFile(place.path), 57, 55555);

    if (c.beforeOpen) c.beforeOpen(place);
    LogCapture log;
    auto store = SettingsStore::openFile(place.path);
    expectProgress(*store, 57, 55555, "as the game starts");
    if (c.whilePlaying) c.whilePlaying(place);

    // A won level, then a minute of frames.
    writeProgress(*store, 58, 55555 + 320);
    for (int frame = 0; frame < 3600; ++frame) store->commitFrame();
    EXPECT_EQ(store->saving(), c.saving);
    EXPECT_EQ(log.count(c.line), 1) << (log.lines().empty() ? "no line" : log.lines()[0]);
    EXPECT_LE(log.count("settings store"), 2);
    expectProgress(*store, 58, 55555 + 320, "while the fault lasts");

    c.clear(place);
    for (int frame = 0; frame <= SettingsStore::kRetryFrames; ++frame) store->commitFrame();
    if (c.savesOnceCleared) {
        EXPECT_EQ(store->saving(), SettingsStore::Saving::On);
        EXPECT_EQ(store->pendingCount(), 0u);
        EXPECT_TRUE(log.contains("is saved again") || log.count("settings store") == 1);
    }
    store.reset();

    LogCapture after;
    auto again = SettingsStore::openFile(place.path);
    if (c.savesOnceCleared) expectProgress(*again, 58, 55555 + 320, "after the fault");
    else expectProgress(*again, 57, 55555, "after the fault");
    EXPECT_FALSE(after.contains("moved it to"));
    for (const auto& entry : fs::directory_iterator(fs::path(place.path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EngineSettingsStoreFault,
    ::testing::Values(
        FaultCase{"FullDiskAtStartUp", true, [](Place& p) { p.disk->fill(); }, nullptr,
                  [](Place& p) { p.disk->free(); }, SettingsStore::Saving::Failing, "saved once the disk has space",
                  true},
        FaultCase{"FullDiskDuringAWonLevel", true, nullptr, [](Place& p) { p.disk->fill(); },
                  [](Place& p) { p.disk->free(); }, SettingsStore::Saving::Failing, "saved once the disk has space",
                  true},
        FaultCase{"LockHeldFiveSecondsAtStartUp", false, [](Place& p) { p.locker = holdLock(p.path, 5000, true); },
                  nullptr, waitForLocker, SettingsStore::Saving::On, "is locked by another program; waiting", true},
        FaultCase{"LockHeldWhilePlaying", false, nullptr, [](Place& p) { p.locker = holdLock(p.path, 1500, false); },
                  waitForLocker, SettingsStore::Saving::Busy, "saved when it is free", true},
        FaultCase{"ReadOnlyFile", true, [](Place& p) { ASSERT_TRUE(p.disk->setReadOnly(true)); }, nullptr,
                  [](Place& p) { ASSERT_TRUE(p.disk->setReadOnly(false)); }, SettingsStore::Saving::ReadOnly,
                  "is read-only: your progress is shown but will not be saved", false},
        FaultCase{"NewerSchema", false,
                  [](Place& p) {
                      sqlite3* db = nullptr;
                      sqlite3_open(p.path.c_str(), &db);
                      sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
                      sqlite3_close(db);
                  },
                  nullptr, [](Place& p) { EXPECT_EQ(sqliteInt(p.path, "PRAGMA user_version"), 2); },
                  SettingsStore::Saving::NewerVersion, "made by a newer version of the game", false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Two games started at once on an empty folder: both find a whole store, and
// neither moves the other's new store aside. 100 trials.
TEST(EngineSettingsStoreFirstStart, TwoFirstStartsAtOnceNeverSetAStoreAside) {
    int setAside = 0, lost = 0;
    for (int trial = 0; trial < 100; ++trial) {
        testsupport::TempDir dir;
        const std::string path = dir.file("data/settings.db");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                close(go[1]);
                char start;
                if (read(go[0], &start, 1) != 1) _exit(3);
                auto store = SettingsStore::openFile(path);
                store->setIntegerForKey("GAME_" + std::to_string(i), 1);
                const bool saved = store->flush() && store->saving() == SettingsStore::Saving::On;
                _exit(saved ? 0 : 1);
            }
        }
        close(go[0]);
        const char start[2] = {1, 1};
        ASSERT_EQ(write(go[1], start, 2), 2);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        for (const auto& entry : fs::directory_iterator(dir.file("data")))
            setAside += entry.path().filename().string().find(".broken-") != std::string::npos;
        auto store = SettingsStore::openFile(path);
        lost += !store->hasKey("GAME_0") + !store->hasKey("GAME_1");
        if (HasFailure()) break;
    }
    EXPECT_EQ(setAside, 0);
    EXPECT_EQ(lost, 0);
}
