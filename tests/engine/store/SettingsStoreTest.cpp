// Read first: the settings store keeps the player's progress across runs,
// survives a crash after a flush, and replaces a broken file without crashing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "support/TempDir.h"

using engine::LogCapture;
using engine::SettingsStore;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Looks only at the top level of the directory and returns bare file names, not paths. The
// iteration order is unspecified, so callers check that the list is empty or holds exactly one
// name before they use an entry.
std::vector<std::string> brokenCopies(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.find(".broken-") != std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace

// The inner scope destroys the first store, so the second one has to get its values from the file
// and not from a live object.
TEST(EngineSettingsStore, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    {
        auto store = SettingsStore::openFile(path);
        store->setBoolForKey("SOUND_ON", false);
        store->setIntegerForKey("ONLINE_TIMES", 3600);
        store->setIntegerForKey("NEGATIVE", -7);
        // The byte after \x01 is a 't', which is no hex digit, so the escape ends there and the
        // string holds one control character between two words. It has to come back byte for byte.
        store->setStringForKey("USER_GOLD", "scrambled\x01text");
        store->flush();
    }
    auto store = SettingsStore::openFile(path);
    // The default is the opposite of the stored value: a lost key would read as true and fail
    // here.
    EXPECT_FALSE(store->getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(store->getIntegerForKey("ONLINE_TIMES"), 3600);
    EXPECT_EQ(store->getIntegerForKey("NEGATIVE"), -7);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "scrambled\x01text");
    EXPECT_EQ(store->path(), path);
}

// Each openFile result is a temporary that dies at the end of its statement. The write is
// therefore followed by destruction alone, and the second statement opens the file again from
// scratch.
TEST(EngineSettingsStore, ClosingWithoutFlushStillKeepsTheWrites) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    SettingsStore::openFile(path)->setIntegerForKey("UNLOCK", 9);
    EXPECT_EQ(SettingsStore::openFile(path)->getIntegerForKey("UNLOCK"), 9);
}

TEST(EngineSettingsStore, AbsentKeysReadAsTheirDefaults) {
    auto store = SettingsStore::openInMemory();
    EXPECT_TRUE(store->getBoolForKey("MUSIC_ON", true));
    EXPECT_FALSE(store->getBoolForKey("MUSIC_ON"));
    EXPECT_EQ(store->getIntegerForKey("X", 42), 42);
    EXPECT_EQ(store->getStringForKey("S", "0"), "0");
    EXPECT_FALSE(store->hasKey("X"));
    // A stored zero is not the same as an absent key: hasKey turns true and the read gives 0, not
    // the default 42. Only removeKey brings the default back.
    store->setIntegerForKey("X", 0);
    EXPECT_TRUE(store->hasKey("X"));
    EXPECT_EQ(store->getIntegerForKey("X", 42), 0);
    store->removeKey("X");
    EXPECT_EQ(store->getIntegerForKey("X", 42), 42);
}

TEST(EngineSettingsStore, OverwritingAKeyKeepsOnlyTheLastValue) {
    auto store = SettingsStore::openInMemory();
    store->setStringForKey("K", "first");
    // Flushing between the two writes makes the second one meet a key that is already committed,
    // not one still waiting in the same transaction.
    store->flush();
    store->setStringForKey("K", "second");
    store->flush();
    EXPECT_EQ(store->getStringForKey("K"), "second");
}

// Keys and values with quotes and SQL in them are data, not SQL.
TEST(EngineSettingsStore, KeysAndValuesAreNeverReadAsSql) {
    TempDir dir;
    auto store = SettingsStore::openFile(dir.file("profile.db"));
    // Pasted into a statement, this key would close its quoted literal, drop the table and comment
    // out the rest.
    const std::string key = "LEVEL'; DROP TABLE settings; --";
    // Pasted into an INSERT, this value would end its own tuple and add a second row ('A', 'B'),
    // which is why the test asks for a key named A at the end.
    const std::string value = "x'), ('A', 'B'); --\"";
    store->setStringForKey(key, value);
    store->setIntegerForKey("AFTER", 5);
    store->flush();
    EXPECT_EQ(store->getStringForKey(key), value);
    EXPECT_EQ(store->getIntegerForKey("AFTER"), 5);
    EXPECT_FALSE(store->hasKey("A"));
}

// A flush must be on disk at once: a second connection (as after a crash, with
// the first one never closed) sees the flushed data.
TEST(EngineSettingsStore, AFlushIsVisibleToAReopenWithoutClose) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    auto writer = SettingsStore::openFile(path);
    writer->setIntegerForKey("USER_GOLD", 1234);
    writer->setBoolForKey("AD_FREE", true);
    writer->flush();
    writer->setIntegerForKey("NOT_FLUSHED", 1);  // left in the open transaction

    // A separate read-only connection sees committed data only, whatever the writer holds in
    // memory or in its open transaction. The writer stays alive throughout, so nothing here can be
    // owed to a clean close.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives -1 when the key has no row, so -1 stands for "absent" in the checks below.
    // SQLITE_STATIC makes SQLite keep the caller's pointer without copying it, so the key must
    // outlive the statement; the literals passed here do.
    auto readInt = [&](const char* key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    };
    EXPECT_EQ(readInt("USER_GOLD"), 1234);
    // A boolean true must be stored so that a plain integer read of the column gives 1.
    EXPECT_EQ(readInt("AD_FREE"), 1);
    EXPECT_EQ(readInt("NOT_FLUSHED"), -1);
    sqlite3_close(db);
}

TEST(EngineSettingsStore, TheFileUsesWalFullSyncStrictTableAndASchemaVersion) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    auto store = SettingsStore::openFile(path);
    store->setIntegerForKey("A", 1);
    store->flush();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns the first column of the first row as text, or an empty string for no row or NULL.
    // SQLite turns integers into text here, so versions and flags can be compared as strings. The
    // text is copied before the finalize, which frees the buffer it points to.
    auto text = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::string out = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                              : "";
        sqlite3_finalize(stmt);
        return out;
    };
    // WAL mode and the user version are recorded in the database file itself, so a connection
    // other than the store's own can check them.
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(text("PRAGMA user_version"), std::to_string(SettingsStore::kSchemaVersion));
    EXPECT_EQ(text("SELECT strict FROM pragma_table_list WHERE name = 'settings'"), "1");
    sqlite3_close(db);
}

// One way to spoil a store file. The name becomes the last part of the test's name, so it must be
// unique and hold only letters, digits and underscores. The spoil function gets a path in an empty
// directory and has to leave a file there.
struct BrokenFileCase {
    const char* name;
    std::function<void(const std::string& path)> spoil;
};

class EngineSettingsStoreBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {};

// Runs the same steps for each case: spoil the file, open it under a fixed clock, compare the copy
// that was moved aside with the original bytes, then show that the new store saves and reopens
// quietly.
TEST_P(EngineSettingsStoreBrokenFile, IsMovedAsideWithOneLineAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    GetParam().spoil(path);
    const std::string original = engine::readWholeFile(path).value_or("");

    // The moved file's name ends in the clock's time, so a fixed clock makes the whole name
    // predictable: profile.db.broken-1766400000.
    auto clock = std::make_shared<engine::ManualClock>(1766400000);
    engine::Clock::setShared(clock);
    std::shared_ptr<SettingsStore> store;
    {
        // The capture lives in its own scope so that it has ended before the second capture
        // further down begins.
        LogCapture log;
        store = SettingsStore::openFile(path);
        ASSERT_EQ(log.count("settings store"), 1) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(log.contains("moved it to " + path + ".broken-1766400000"));
    }
    engine::Clock::setShared(nullptr);

    auto aside = brokenCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], "profile.db.broken-1766400000");
    // The broken file must be moved unchanged: a single byte altered by the attempt to open it
    // would show up here.
    EXPECT_EQ(engine::readWholeFile(dir.file(aside[0])).value_or(""), original);

    // The fresh store works and lasts.
    EXPECT_EQ(store->getIntegerForKey("USER_GOLD", -1), -1);
    // No USER_GOLD was found just before, not even after the text file that contains
    // "USER_GOLD=100", so the 50 read back later can only come from this write.
    store->setIntegerForKey("USER_GOLD", 50);
    store->flush();
    store.reset();
    // By now the path holds a healthy store, so opening it again must not log another recovery
    // line.
    LogCapture quiet;
    EXPECT_EQ(SettingsStore::openFile(path)->getIntegerForKey("USER_GOLD"), 50);
    EXPECT_FALSE(quiet.contains("settings store"));
}

namespace {

// Replaces whatever the file held. Binary mode prevents newline translation, and the temporary
// stream is flushed and closed at the end of the statement, so the bytes are in place when the
// function returns.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A real store with enough rows to span many pages, closed cleanly.
void makeGoodStore(const std::string& path) {
    auto store = SettingsStore::openFile(path);
    // The values alone take 2000 x 40 = 80,000 bytes, so cutting the file in half removes whole
    // pages of data and not just unused space.
    for (int i = 0; i < 2000; ++i) store->setStringForKey("LEVEL_STAR_" + std::to_string(i), std::string(40, 'x'));
    store->flush();
}

// The fraction is expected to lie between 0 and 1; the cast drops any part of a byte, so half of
// 100,001 gives 50,000. Both filesystem calls throw on failure, which fails the test at once.
void truncateTo(const std::string& path, double fraction) {
    auto size = fs::file_size(path);
    fs::resize_file(path, static_cast<uintmax_t>(size * fraction));
}

}  // namespace

// Every case must end the same way, though each is wrong at a different depth: no database at all,
// a damaged one, or a sound SQLite file whose version, tables or columns do not fit. The last
// argument turns the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSettingsStoreBrokenFile,
    ::testing::Values(
        BrokenFileCase{"Garbage",
                       [](const std::string& p) { writeBytes(p, std::string(5000, '\x5a') + "not a database"); }},
        BrokenFileCase{"TextFile", [](const std::string& p) { writeBytes(p, "USER_GOLD=100\nUSER_LIVES=5\n"); }},
        BrokenFileCase{"TruncatedHalf",
                       [](const std::string& p) {
                           makeGoodStore(p);
                           // The header at the start survives, so the file still looks like a
                           // database at first sight while half of its pages are gone.
                           truncateTo(p, 0.5);
                       }},
        BrokenFileCase{"TruncatedInHeader",
                       [](const std::string& p) {
                           makeGoodStore(p);
                           // SQLite's file header is 100 bytes long. Keeping 60 leaves the
                           // format's opening signature but cuts off the later header fields.
                           fs::resize_file(p, 60);
                       }},
        // A newer version is kept (SettingsStoreFaultTest); a negative one was never ours.
        BrokenFileCase{
            "NegativeSchemaVersion",
            [](const std::string& p) {
                sqlite3* db = nullptr;
                sqlite3_open(p.c_str(), &db);
                // The table has the right name and columns, so the version of -3 is the only thing
                // that can give this file away.
                sqlite3_exec(db,
                             "CREATE TABLE settings (key TEXT PRIMARY KEY, value ANY) STRICT; PRAGMA user_version = -3",
                             nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }},
        BrokenFileCase{"ForeignDatabase",
                       [](const std::string& p) {
                           sqlite3* db = nullptr;
                           sqlite3_open(p.c_str(), &db);
                           // The user version stays at 0, as in a brand-new database, so only the
                           // unexpected table sets this file apart from a fresh one.
                           sqlite3_exec(db, "CREATE TABLE scores (who TEXT, points INTEGER)", nullptr, nullptr,
                                        nullptr);
                           sqlite3_close(db);
                       }},
        BrokenFileCase{"WrongColumns",
                       [](const std::string& p) {
                           sqlite3* db = nullptr;
                           sqlite3_open(p.c_str(), &db);
                           // Table name and version look plausible; the columns alone are wrong.
                           sqlite3_exec(db, "CREATE TABLE settings (name TEXT, v TEXT); PRAGMA user_version = 1",
                                        nullptr, nullptr, nullptr);
                           sqlite3_close(db);
                       }}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

TEST(EngineSettingsStore, AnEmptyFileIsAFreshStoreNotABrokenOne) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // Creates a file of zero bytes, which SQLite itself treats as a valid, empty database. Nothing
    // is lost by using it in place, so no copy and no log line are expected.
    writeBytes(path, "");
    LogCapture log;
    auto store = SettingsStore::openFile(path);
    store->setIntegerForKey("A", 3);
    store->flush();
    EXPECT_FALSE(log.contains("settings store"));
    EXPECT_TRUE(brokenCopies(dir).empty());
}

// The journal of a broken file must not be replayed into the fresh store.
TEST(EngineSettingsStore, TheJournalOfABrokenFileNeverLeaksIntoTheFreshStore) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    std::string journal;
    {
        auto store = SettingsStore::openFile(path);
        store->setIntegerForKey("OLD_GOLD", 777);
        store->flush();
        // The journal has to be read while the store is still open, because SQLite normally merges
        // and deletes the -wal file when the last connection closes.
        journal = engine::readWholeFile(path + "-wal").value_or("");
    }
    // A failed read also gives an empty string; without this check the test could pass with no
    // journal to replay.
    ASSERT_FALSE(journal.empty());
    // The main file becomes plain filler while the journal put beside it is genuine and still
    // carries OLD_GOLD = 777.
    writeBytes(path, std::string(8192, '\x33'));
    writeBytes(path + "-wal", journal);

    auto store = SettingsStore::openFile(path);
    EXPECT_EQ(store->getIntegerForKey("OLD_GOLD", -1), -1);
    // Writing, closing and opening once more also catches a journal that would only be replayed on
    // a later open.
    store->setIntegerForKey("NEW", 1);
    store->flush();
    store.reset();
    EXPECT_EQ(SettingsStore::openFile(path)->getIntegerForKey("OLD_GOLD", -1), -1);
}

TEST(EngineSettingsStore, AStoreThatCannotBeCreatedFallsBackToMemoryWithALogLine) {
    TempDir dir;
    // The store's folder is a plain file: the store can be neither created nor moved aside.
    writeBytes(dir.file("data"), "a file, not a folder");
    LogCapture log;
    auto store = SettingsStore::openFile(dir.file("data/profile.db"));
    // At least one line, not exactly one: both the failed open and the failed move may be
    // reported.
    EXPECT_GE(log.count("settings store"), 1);
    store->setIntegerForKey("A", 3);
    EXPECT_EQ(store->getIntegerForKey("A"), 3);
}

TEST(EngineSettingsStore, SharedStoreIsNeverNullAndCanBeReplaced) {
    auto mine = SettingsStore::openInMemory();
    SettingsStore::setShared(mine);
    EXPECT_EQ(&SettingsStore::shared(), mine.get());
    SettingsStore::setShared(nullptr);
    // The local pointer still keeps the first store alive, so its address cannot be reused and a
    // different address proves that this is another store.
    EXPECT_NE(&SettingsStore::shared(), mine.get());
    SettingsStore::shared().setIntegerForKey("A", 1);
    // Drops the store that was just written to, so that its key A is not left behind in the shared
    // slot.
    SettingsStore::setShared(nullptr);
}

// Values the store did not write itself (another tool, an older build) are
// read once when it opens and must read back as a query of them would.
TEST(EngineSettingsStore, ValuesOfEverySqliteTypeReadBackAfterOpening) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // The temporary store creates the table and closes again, which leaves the file free for the
    // plain connection that adds the rows.
    SettingsStore::openFile(path)->flush();  // the schema
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('int', 42), ('neg', -3), ('text', '17 apples'),"
                           " ('yes', 'true'), ('one', '1'), ('real', 2.5), ('null', NULL), ('blob', x'0102')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = SettingsStore::openFile(path);
    // Expected results of the three getters for one key, when they are called with the defaults
    // false, -1 and "default".
    struct Case {
        const char* key;
        bool b;
        int i;
        const char* s;
    };
    // Text reads as an integer by its leading digits: "17 apples" gives 17, and "true" gives 0
    // although it is true as a boolean. A real such as 2.5 is available as a string only. NULL and
    // blob rows give the default from all three getters.
    const Case cases[] = {
        {"int", true, 42, "42"},        {"neg", true, -3, "-3"},        {"text", false, 17, "17 apples"},
        {"yes", true, 0, "true"},       {"one", true, 1, "1"},          {"real", false, -1, "2.5"},
        {"null", false, -1, "default"}, {"blob", false, -1, "default"},
    };
    for (const Case& c : cases) {
        // Holds for the NULL and blob rows too: the key exists even though no getter can use its
        // value.
        EXPECT_TRUE(store->hasKey(c.key)) << c.key;
        EXPECT_EQ(store->getBoolForKey(c.key, false), c.b) << c.key;
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.i) << c.key;
        EXPECT_EQ(store->getStringForKey(c.key, "default"), c.s) << c.key;
    }
}

// Reads come from memory, so a write must change what they return at once,
// and a removed key must be gone for reads and for the next run alike.
TEST(EngineSettingsStore, ReadsFollowEveryWriteAndRemovalBeforeAndAfterReopening) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    {
        auto store = SettingsStore::openFile(path);
        store->setIntegerForKey("GOLD", 1);
        store->setStringForKey("GOLD", "x7");
        EXPECT_EQ(store->getStringForKey("GOLD"), "x7");
        // The string replaced the integer altogether. "x7" has no leading digits, so the result is
        // 0, neither the earlier 1 nor the default -1 that an absent key would give.
        EXPECT_EQ(store->getIntegerForKey("GOLD", -1), 0);
        store->setBoolForKey("MUSIC", true);
        // The key is set and removed with no flush in between, so it must not reach the file at
        // all.
        store->removeKey("MUSIC");
        EXPECT_FALSE(store->hasKey("MUSIC"));
        EXPECT_TRUE(store->getBoolForKey("MUSIC", true)) << "a removed key reads as its default";
        store->flush();
    }
    auto store = SettingsStore::openFile(path);
    EXPECT_EQ(store->getStringForKey("GOLD"), "x7");
    EXPECT_FALSE(store->hasKey("MUSIC"));
}

// Found by fuzzing the store's files: a store whose rows are whole but whose
// key index misses some of them (rows 5 and 20 to 23) passed the quick check;
// those keys then read as absent and a write added a second row for the key.
TEST(EngineSettingsStore, AStoreWithADamagedKeyIndexHasItRebuiltAndKeepsEveryValue) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // Works on a copy, because opening repairs the file and the test then writes to it; the
    // fixture has to stay damaged for the next run.
    fs::copy_file(FF_SOURCE_DIR "/tests/fixtures/store/damaged-key-index.db", path);
    {
        LogCapture log;
        auto store = SettingsStore::openFile(path);
        ASSERT_EQ(store->path(), path);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("key index was damaged and has been rebuilt"), 1);
        EXPECT_EQ(store->getIntegerForKey("USER_GOLD", -1), 121);
        // Each LEVEL_STAR key holds its own number, so a value taken from the wrong row would be
        // noticed as well as a missing one.
        for (int k : {2, 17, 18, 19, 20})  // the rows the index had lost
            EXPECT_EQ(store->getIntegerForKey("LEVEL_STAR_" + std::to_string(k), -1), k) << k;
        // LEVEL_STAR_2 is one of the keys the index had lost. If the index were still damaged,
        // this write would miss the existing row and add a second one.
        store->setIntegerForKey("LEVEL_STAR_2", 3);
        store->setIntegerForKey("USER_GOLD", 77);
        store->flush();
    }
    EXPECT_TRUE(brokenCopies(dir).empty()) << "the progress was kept, not moved aside";
    auto store = SettingsStore::openFile(path);
    EXPECT_EQ(store->getIntegerForKey("USER_GOLD", -1), 77);
    EXPECT_EQ(store->getIntegerForKey("LEVEL_STAR_2", -1), 3);
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Fetches both answers in one row: how many rows the key has, and the first line of the
    // integrity check, which is "ok" when nothing is wrong. Unlike the quick check, the full check
    // also compares the index with the table.
    sqlite3_prepare_v2(db,
                       "SELECT (SELECT count(*) FROM settings WHERE key = 'LEVEL_STAR_2'), "
                       "(SELECT integrity_check FROM pragma_integrity_check)",
                       -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "one row per key";
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A host that copies the file elsewhere after each commit (the browser's
// storage) counts on commits() moving exactly when a flush wrote something.
TEST(EngineSettingsStore, CommitsCountOnlyTheFlushesThatWroteSomething) {
    TempDir dir;
    auto store = SettingsStore::openFile(dir.file("profile.db"));
    EXPECT_EQ(store->commits(), 0u);
    store->flush();
    EXPECT_EQ(store->commits(), 0u) << "nothing was written";
    store->setIntegerForKey("LEVEL", 3);
    EXPECT_EQ(store->commits(), 0u) << "a write is not a commit";
    store->flush();
    EXPECT_EQ(store->commits(), 1u);
    store->flush();
    EXPECT_EQ(store->commits(), 1u);
    // A removal changes the file as much as a write does, so the flush after it has to count.
    store->removeKey("LEVEL");
    store->flush();
    EXPECT_EQ(store->commits(), 2u);
    auto memory = SettingsStore::openInMemory();
    memory->setIntegerForKey("LEVEL", 3);
    memory->flush();
    EXPECT_EQ(memory->commits(), 1u) << "an in-memory store counts its commits too";
}
