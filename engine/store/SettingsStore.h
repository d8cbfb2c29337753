// Read first: the key-value settings store that holds the player's progress.
// It is a small SQLite database (WAL journal, synchronous=FULL, one STRICT
// key-value table, schema version in user_version).
//
// Values live in memory: every row is read once when the store opens, reads
// are answered from memory, and a write changes memory at once and marks the
// key pending. Pending keys are committed together in one transaction by
// commitFrame(), which the director calls after every frame (so no frame
// waits on the disk and a kill loses at most the last frame's writes), or at
// once by flush(), for what must be on disk before the caller goes on (a
// credited purchase, the host going to the background).
//
// Faults keep the progress (SettingsStoreOpen.cpp, SettingsStoreCommit.cpp):
//   - only a file that is not a store, or fails its integrity check, is moved
//     aside to "<file>.broken-<unix time>" and a fresh store takes its place;
//   - a store another program holds locked is waited for at start-up; a lock
//     met while saving keeps the writes in memory until it clears;
//   - a full disk or an I/O error keeps the file, plays on from memory and
//     retries, saying once that progress cannot be saved;
//   - a read-only file, or one made by a newer version of the game, is read
//     and shown but never written.
// Each fault is told in one log line when it starts and one when it ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The store the game uses. Never null: an in-memory store stands in until
    // the host installs one; setShared(nullptr) puts a fresh in-memory one back.
    static SettingsStore& shared();
    static void setShared(std::shared_ptr<SettingsStore> store);

    // Opens (or creates) the store file; never fails (see above). Parent
    // directories are created when missing.
    static std::shared_ptr<SettingsStore> openFile(const std::string& path);
    static std::shared_ptr<SettingsStore> openInMemory();

    bool getBoolForKey(const std::string& key, bool def = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int def = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    // The string value of a key in one look-up; false (out untouched) when the key is absent.
    bool findString(const std::string& key, std::string* out);

    // Commits every pending write now, durably, waiting out a short lock.
    // True when nothing is left pending (also when there was nothing to do).
    bool flush();
    // The after-frame commit: commits pending writes without waiting on a
    // lock; after a fault it retries only now and then (kRetryFrames).
    void commitFrame();

    // Why writes are not reaching the file right now.
    enum class Saving {
        On,            // writes are committed
        Memory,        // an in-memory store: nothing to save to
        Busy,          // another program holds the file locked; retrying
        Failing,       // disk full or an I/O error; retrying
        ReadOnly,      // the file cannot be written: shown, never saved
        NewerVersion,  // made by a newer version of the game: shown, never saved
    };
    Saving saving() const { return _saving; }
    // How many commits wrote something since the store opened: a host that copies
    // the file elsewhere after a commit (the browser's storage) watches it.
    uint64_t commits() const { return _commits; }
    size_t pendingCount() const { return _pending.size(); }

    // The file behind the store ("" when in memory).
    const std::string& path() const { return _path; }
    static constexpr int kSchemaVersion = 1;
    // How long opening waits for a store that another program holds locked.
    static int openWaitMs;
    // Frames between two commit attempts while saving fails.
    static constexpr int kRetryFrames = 60;

private:
    SettingsStore() = default;
    struct Opened;
    // Normal; Exclusive keeps the journal's index in memory (no "-shm" file to
    // make); Immutable reads a file on a read-only disk without any lock.
    enum class Access { Normal, Exclusive, Immutable };
    Opened openDatabase(const std::string& path, int flags, Access access = Access::Normal);
    bool prepareWrites();
    int createSchema(std::string& why);
    void closeDatabase();
    bool loadAll(std::string& why, int& code);
    bool commitPending(bool wait);
    void noteSaveFailure(int code, const char* what);
    void noteSaved();
    void markPending(const std::string& key);
    bool reopenForWriting();

    // One stored value as SQLite typed it.
    struct Value {
        enum class Type : uint8_t { Integer, Text, Real, Other } type = Type::Other;
        int64_t number = 0;
        std::string text;  // Text: the text; Real: SQLite's text of the number
    };
    const Value* find(const std::string& key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    std::unordered_map<std::string, Value> _values;
    std::unordered_set<std::string> _pending;  // keys set or removed since the last commit

    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _del = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    Saving _saving = Saving::Memory;
    bool _readOnlyConnection = false;  // opened read-only after a fault; reopened to save
    int _retryIn = 0;                  // frames until the next attempt after a failure
    uint64_t _commits = 0;
    bool _changedInMemory = false;  // a store with no file: written since its last "commit"
    std::string _path;
};

}  // namespace engine
