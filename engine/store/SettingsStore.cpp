// Read first: see SettingsStore.h.
// The table is settings(key TEXT PRIMARY KEY, value ANY) STRICT: booleans and
// integers are stored as SQLite integers, strings as text. Every key and value
// is bound as a statement parameter, never written into the SQL text.
// A write opens a transaction when none is open; flush() commits it. Closing
// the store commits too, so a clean exit never drops writes. Every row is read
// into _values when the store opens; reads look there only, writes change
// _values and run their statement at once (write-through).
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";

std::shared_ptr<SettingsStore>& sharedSlot() {
    static std::shared_ptr<SettingsStore> slot;
    return slot;
}

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Runs a statement that yields one integer; false when it fails.
bool queryInt(sqlite3* db, const char* sql, int64_t& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW;
    if (ok) out = sqlite3_column_int64(stmt, 0);
    else error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return ok;
}

// PRAGMA integrity_check; false with its first complaint in `why`. `onlyIndexes`
// tells whether every complaint is about an index disagreeing with its table.
bool integrityOk(sqlite3* db, std::string& why, bool& onlyIndexes) {
    sqlite3_stmt* check = nullptr;
    onlyIndexes = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    bool ok = false, first = true, indexes = true;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (first && line == "ok") ok = true;
        if (first) why = line;
        first = false;
        if (line.find("missing from index") == std::string::npos && line.find("wrong # of entries in index") == std::string::npos)
            indexes = false;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        ok = indexes = false;
    }
    sqlite3_finalize(check);
    if (first) why = "integrity check gave no answer";
    onlyIndexes = !ok && !first && indexes;
    return ok;
}

// The settings table must have exactly the columns key and value, in that order.
bool hasExpectedTable(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    std::string columns;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        columns += name ? reinterpret_cast<const char*>(name) : "";
        columns += ',';
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (columns != "key,value,") {
        error = columns.empty() ? "no settings table" : "unexpected settings columns";
        return false;
    }
    return true;
}

// Moves the store file (and its journal files) out of the way; returns the new name.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string base = path + ".broken-" + std::to_string(Clock::shared().now().sec);
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "." + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return "";
    // A journal left behind would be replayed into the fresh store: move it too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

} // namespace

SettingsStore::~SettingsStore() { closeDatabase(); }

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = openInMemory();
    return *slot;
}

void SettingsStore::setShared(std::shared_ptr<SettingsStore> store) { sharedSlot() = std::move(store); }

std::shared_ptr<SettingsStore> SettingsStore::openInMemory() {
    std::shared_ptr<SettingsStore> store(new SettingsStore());
    std::string why;
    if (!store->openDatabase(":memory:", why)) log("settings store: cannot open an in-memory store: %s", why.c_str());
    return store;
}

std::shared_ptr<SettingsStore> SettingsStore::openFile(const std::string& path) {
    std::shared_ptr<SettingsStore> store(new SettingsStore());
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    std::string why;
    if (store->openDatabase(path, why)) {
        store->_path = path;
        return store;
    }
    store->closeDatabase();
    std::string aside = moveAside(path);
    if (aside.empty()) {
        log("settings store %s is unusable (%s) and cannot be moved aside; using a temporary store", path.c_str(),
            why.c_str());
    } else {
        log("settings store %s is unusable (%s); moved it to %s and started a fresh store", path.c_str(), why.c_str(),
            aside.c_str());
        std::string again;
        if (store->openDatabase(path, again)) {
            store->_path = path;
            return store;
        }
        store->closeDatabase();
        log("settings store %s cannot be created (%s); using a temporary store", path.c_str(), again.c_str());
    }
    std::string memWhy;
    store->openDatabase(":memory:", memWhy);
    return store;
}

bool SettingsStore::openDatabase(const std::string& path, std::string& whyBroken) {
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        whyBroken = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    int64_t version = 0;
    std::string error;
    if (!queryInt(_db, "PRAGMA user_version", version, error)) {
        whyBroken = error;
        return false;
    }
    // integrity_check reads every page (which catches a truncated file) and
    // also compares the key index with the table: with a damaged index a key
    // would be looked up wrongly and a second row written for it. The store
    // is small, so the full check costs nothing worth counting.
    bool onlyIndexes = false;
    if (!integrityOk(_db, whyBroken, onlyIndexes)) {
        // The rows are whole and only the index disagrees: rebuild it and keep the progress.
        std::string again;
        bool stillOnlyIndexes = false;
        if (!onlyIndexes || !exec(_db, "REINDEX", &again) || !integrityOk(_db, again, stillOnlyIndexes)) return false;
        log("settings store %s: its key index was damaged and has been rebuilt (%s)", path.c_str(), whyBroken.c_str());
        whyBroken.clear();
    }

    if (version == 0) {
        // A new file, or one written by something else.
        int64_t tables = 0;
        if (!queryInt(_db, "SELECT count(*) FROM sqlite_master", tables, error)) {
            whyBroken = error;
            return false;
        }
        if (tables != 0) {
            whyBroken = "not a settings store (schema version 0 with tables)";
            return false;
        }
        if (!exec(_db, kCreateTable, &error)) {
            whyBroken = error;
            return false;
        }
        std::string pragma = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (!exec(_db, pragma.c_str(), &error)) {
            whyBroken = error;
            return false;
        }
    } else if (version != kSchemaVersion) {
        whyBroken = "schema version " + std::to_string(version) + ", expected " + std::to_string(kSchemaVersion);
        return false;
    } else if (!hasExpectedTable(_db, error)) {
        whyBroken = error;
        return false;
    }

    if (path != ":memory:") {
        // journal_mode answers with a row; a failure here means the file is unusable.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            whyBroken = sqlite3_errmsg(_db);
            sqlite3_finalize(stmt);
            return false;
        }
        sqlite3_finalize(stmt);
    }
    if (!exec(_db, "PRAGMA synchronous = FULL", &error)) {
        whyBroken = error;
        return false;
    }

    if (sqlite3_prepare_v2(_db, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &_put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_del, nullptr) != SQLITE_OK) {
        whyBroken = sqlite3_errmsg(_db);
        return false;
    }
    return loadAll(whyBroken);
}

bool SettingsStore::loadAll(std::string& whyBroken) {
    _values.clear();
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &all, nullptr) != SQLITE_OK) {
        whyBroken = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (!key) continue;
        Value v;
        switch (sqlite3_column_type(all, 1)) {
        case SQLITE_INTEGER:
            v.type = Value::Type::Integer;
            v.number = sqlite3_column_int64(all, 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_FLOAT: {
            v.type = sqlite3_column_type(all, 1) == SQLITE_TEXT ? Value::Type::Text : Value::Type::Real;
            const unsigned char* text = sqlite3_column_text(all, 1);
            v.text.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(all, 1));
            break;
        }
        default: break; // NULL or a blob: the key exists, its value reads as the default
        }
        _values[std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0))] = std::move(v);
    }
    if (rc != SQLITE_DONE) whyBroken = sqlite3_errmsg(_db);
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) _values.clear();
    return rc == SQLITE_DONE;
}

void SettingsStore::closeDatabase() {
    if (!_db) return;
    if (_inTransaction) flush();
    sqlite3_finalize(_put);
    sqlite3_finalize(_del);
    _put = _del = nullptr;
    sqlite3_close_v2(_db);
    _db = nullptr;
    _inTransaction = false;
}

bool SettingsStore::beginIfNeeded() {
    if (!_db) return false;
    if (_inTransaction) return true;
    std::string error;
    if (!exec(_db, "BEGIN IMMEDIATE", &error)) {
        log("settings store: cannot start a write: %s", error.c_str());
        return false;
    }
    _inTransaction = true;
    return true;
}

void SettingsStore::put(const std::string& key, int type, int64_t number, const std::string& text) {
    // Memory first: even a write the database refuses (logged below) reads back.
    Value& v = _values[key];
    if (type == SQLITE_INTEGER) {
        v.type = Value::Type::Integer;
        v.number = number;
        v.text.clear();
    } else {
        v.type = Value::Type::Text;
        v.text = text;
    }
    if (!_put || !beginIfNeeded()) return;
    sqlite3_reset(_put);
    sqlite3_bind_text(_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (type == SQLITE_INTEGER) sqlite3_bind_int64(_put, 2, number);
    else sqlite3_bind_text(_put, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_put);
    if (rc != SQLITE_DONE) log("settings store: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
    sqlite3_reset(_put);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    const Value* v = find(key);
    if (!v) return def;
    switch (v->type) {
    case Value::Type::Integer: return v->number != 0;
    case Value::Type::Text: return v->text == "true" || v->text == "1";
    default: return def;
    }
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { put(key, SQLITE_INTEGER, value ? 1 : 0, ""); }

int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    const Value* v = find(key);
    if (!v) return def;
    switch (v->type) {
    case Value::Type::Integer: return static_cast<int>(v->number);
    case Value::Type::Text: return static_cast<int>(std::strtol(v->text.c_str(), nullptr, 10));
    default: return def;
    }
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) { put(key, SQLITE_INTEGER, value, ""); }

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    std::string value = def;
    findString(key, &value);
    return value;
}

bool SettingsStore::findString(const std::string& key, std::string* out) {
    const Value* v = find(key);
    if (!v) return false;
    switch (v->type) {
    case Value::Type::Integer: *out = std::to_string(v->number); break;
    case Value::Type::Text:
    case Value::Type::Real: *out = v->text; break;
    default: break; // NULL or a blob: the default stays
    }
    return true;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    put(key, SQLITE_TEXT, 0, value);
}

bool SettingsStore::hasKey(const std::string& key) { return find(key) != nullptr; }

void SettingsStore::removeKey(const std::string& key) {
    _values.erase(key);
    if (!_del || !beginIfNeeded()) return;
    sqlite3_reset(_del);
    sqlite3_bind_text(_del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(_del) != SQLITE_DONE)
        log("settings store: cannot remove \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
    sqlite3_reset(_del);
}

void SettingsStore::flush() {
    if (!_db || !_inTransaction) return;
    std::string error;
    if (exec(_db, "COMMIT", &error)) {
        ++_commits;
    } else {
        log("settings store: cannot save: %s", error.c_str());
    }
    // A commit that failed (busy, disk full) leaves the writes pending; the next flush tries again.
    _inTransaction = sqlite3_get_autocommit(_db) == 0;
}

} // namespace engine
