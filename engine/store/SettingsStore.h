// Read first: the key-value settings store that holds the player's progress.
// It is a small SQLite database (WAL journal, synchronous=FULL, one STRICT
// key-value table, schema version in user_version). Writes between two flushes
// are batched in one open transaction; flush() commits it, so whatever was
// flushed survives a crash or a power cut. A store file that cannot be opened
// or read is moved aside to "<file>.broken-<unix time>" with a log line and a
// fresh store takes its place: the game never crashes on a bad store.
//
// The store keeps what it holds in memory: every row is read once when the
// store opens, reads are answered from memory (no query), and every write
// goes to memory and to the database at once (write-through), so a read always
// returns what was last set and a flush commits exactly what it did before.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

    // Commits every write since the last flush, durably.
    void flush();
    // How many flushes committed something since the store opened: a host that
    // copies the file elsewhere after a commit (the browser's storage) watches it.
    uint64_t commits() const { return _commits; }

    // The file behind the store ("" when in memory).
    const std::string& path() const { return _path; }
    static constexpr int kSchemaVersion = 1;

private:
    SettingsStore() = default;
    bool openDatabase(const std::string& path, std::string& whyBroken);
    void closeDatabase();
    bool beginIfNeeded();
    bool loadAll(std::string& whyBroken);
    void put(const std::string& key, int type, int64_t number, const std::string& text);

    // One stored value as SQLite typed it.
    struct Value {
        enum class Type : uint8_t { Integer, Text, Real, Other } type = Type::Other;
        int64_t number = 0;
        std::string text; // Text: the text; Real: SQLite's text of the number
    };
    const Value* find(const std::string& key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    std::unordered_map<std::string, Value> _values;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _del = nullptr;
    bool _inTransaction = false;
    uint64_t _commits = 0;
    std::string _path;
};

} // namespace engine
