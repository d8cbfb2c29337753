// Read first: opening a store file, and what each failure to open means.
// The table is settings(key TEXT PRIMARY KEY, value ANY) STRICT: booleans and
// integers are SQLite integers, strings text. Every key and value is bound as
// a statement parameter, never written into the SQL text.
//
// A failure is sorted by SQLite's result code before anything is done with
// the file: only "not a database", "corrupt", a failed integrity check or a
// foreign schema moves the file aside. A lock is waited for (openWaitMs); a
// full disk or an I/O error, a read-only file and a newer schema all keep the
// file and read what it holds (SettingsStore.h tells what follows for each).
// A new store's table and schema version are made in one transaction, so two
// games starting at once on an empty folder never see half a store.
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

int SettingsStore::openWaitMs = 10000;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";

enum class Outcome { Ok, Damaged, Busy, Failing, ReadOnly, Newer };

Outcome outcomeOf(int code) {
    switch (code & 0xff) {
    case SQLITE_OK: return Outcome::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Outcome::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Outcome::ReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH: return Outcome::Damaged;
    default: return Outcome::Failing;  // full, I/O error, cannot open, out of memory...
    }
}

int exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// Runs a statement that yields one integer; SQLITE_OK or the failure's code.
int queryInt(sqlite3* db, const char* sql, int64_t& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    } else {
        error = sqlite3_errmsg(db);
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// PRAGMA integrity_check: SQLITE_OK, SQLITE_CORRUPT with its first complaint
// in `why`, or the code of a failure to run it (a lock, an I/O error).
// `onlyIndexes` tells whether every complaint is about an index disagreeing
// with its table.
int integrity(sqlite3* db, std::string& why, bool& onlyIndexes) {
    sqlite3_stmt* check = nullptr;
    onlyIndexes = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    int rc;
    bool ok = false, first = true, indexes = true;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (first && line == "ok") ok = true;
        if (first) why = line;
        first = false;
        if (line.find("missing from index") == std::string::npos &&
            line.find("wrong # of entries in index") == std::string::npos)
            indexes = false;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        rc = sqlite3_extended_errcode(db);
        sqlite3_finalize(check);
        return rc;
    }
    sqlite3_finalize(check);
    if (first) {
        why = "integrity check gave no answer";
        return SQLITE_CORRUPT;
    }
    onlyIndexes = !ok && indexes;
    return ok ? SQLITE_OK : SQLITE_CORRUPT;
}

// The settings table with exactly the columns key and value, in that order:
// SQLITE_OK, SQLITE_NOTFOUND when there is no such table, SQLITE_MISMATCH for
// other columns, or the code of a failure to look.
int tableShape(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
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
        return sqlite3_extended_errcode(db);
    }
    if (columns.empty()) {
        error = "no settings table";
        return SQLITE_NOTFOUND;
    }
    if (columns != "key,value,") {
        error = "unexpected settings columns";
        return SQLITE_MISMATCH;
    }
    return SQLITE_OK;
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

// Waits out another program's lock for up to openWaitMs, saying so once.
struct LockWait {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int limitMs = 0;
    bool told = false;
    std::string path;
};

int waitForLock(void* data, int) {
    auto* wait = static_cast<LockWait*>(data);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wait->start);
    if (waited.count() >= wait->limitMs) return 0;
    if (!wait->told && waited.count() >= 500) {
        wait->told = true;
        log("settings store %s is locked by another program; waiting for it", wait->path.c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 1;
}

const char* describe(int code) { return sqlite3_errstr(code); }

// "file:" URI of a path, read without locks: only a file on a read-only disk
// (nobody can change it) is opened so.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
            uri += hex;
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

struct SettingsStore::Opened {
    Outcome outcome = Outcome::Ok;
    int code = SQLITE_OK;
    std::string why;
};

// Opens `path` with `flags` and reads every row into _values (unless the
// flags say read-only and the file is new). Leaves _db open on success.
SettingsStore::Opened SettingsStore::openDatabase(const std::string& path, int flags, Access access) {
    Opened r;
    auto fail = [&](int code, const std::string& why) {
        r.code = code;
        r.outcome = outcomeOf(code);
        r.why = why.empty() ? describe(code) : why;
        closeDatabase();
        return r;
    };
    int rc = access == Access::Immutable
                 ? sqlite3_open_v2(immutableUri(path).c_str(), &_db, flags | SQLITE_OPEN_URI, nullptr)
                 : sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(_db ? sqlite3_extended_errcode(_db) : rc, _db ? sqlite3_errmsg(_db) : "");
    sqlite3_extended_result_codes(_db, 1);
    LockWait wait;
    wait.limitMs = openWaitMs;
    wait.path = path;
    sqlite3_busy_handler(_db, waitForLock, &wait);
    // An exclusive connection keeps the journal's index in memory: no "-shm"
    // file to make, so a store on a full disk can still be read.
    if (access == Access::Exclusive && (rc = exec(_db, "PRAGMA locking_mode = EXCLUSIVE", nullptr)) != SQLITE_OK)
        return fail(rc, "");
    const bool writable = !sqlite3_db_readonly(_db, "main");

    std::string error;
    int64_t version = 0;
    if ((rc = queryInt(_db, "PRAGMA user_version", version, error)) != SQLITE_OK) return fail(rc, error);
    // integrity_check reads every page (which catches a truncated file) and
    // compares the key index with the table: with a damaged index a key would
    // be looked up wrongly and a second row written for it.
    bool onlyIndexes = false;
    if ((rc = integrity(_db, error, onlyIndexes)) != SQLITE_OK) {
        if (rc != SQLITE_CORRUPT || !onlyIndexes || !writable) return fail(rc, error);
        // The rows are whole and only the index disagrees: rebuild it and keep the progress.
        std::string again;
        bool still = false;
        if (exec(_db, "REINDEX", &again) != SQLITE_OK || integrity(_db, again, still) != SQLITE_OK)
            return fail(SQLITE_CORRUPT, error);
        log("settings store %s: its key index was damaged and has been rebuilt (%s)", path.c_str(), error.c_str());
    }

    if (version > kSchemaVersion) {
        // Never written: opened again read-only, its rows are read when they are where they were.
        const std::string why =
            "schema version " + std::to_string(version) + ", this game knows " + std::to_string(kSchemaVersion);
        if (writable || tableShape(_db, error) != SQLITE_OK || !loadAll(error, rc)) {
            fail(SQLITE_OK, why);
        } else {
            sqlite3_busy_handler(_db, nullptr, nullptr);
        }
        r.outcome = Outcome::Newer;
        r.why = why;
        return r;
    }
    if (version < 0)
        return fail(SQLITE_NOTADB, "not a settings store (schema version " + std::to_string(version) + ")");
    if (version == 0) {
        // A new file, or half of one: make the table and the version in one transaction.
        if (writable) {
            if ((rc = createSchema(error)) != SQLITE_OK) return fail(rc, error);
        } else {
            int64_t tables = 0;
            if ((rc = queryInt(_db, "SELECT count(*) FROM sqlite_master", tables, error)) != SQLITE_OK)
                return fail(rc, error);
            if (tables != 0) return fail(SQLITE_NOTADB, "not a settings store (schema version 0 with tables)");
        }
    } else if ((rc = tableShape(_db, error)) != SQLITE_OK) {
        return fail(rc == SQLITE_NOTFOUND ? SQLITE_NOTADB : rc, error);
    }

    if (writable) {
        // journal_mode answers with a row; WAL stays set in the file once made.
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(_db);
        sqlite3_finalize(stmt);
        // Another game switching the same new file at the same moment holds it: the
        // store works in its rollback journal until the next start switches it.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            return fail(rc, sqlite3_errmsg(_db));
        if ((rc = exec(_db, "PRAGMA synchronous = FULL", &error)) != SQLITE_OK) return fail(rc, error);
        if (!prepareWrites()) return fail(sqlite3_extended_errcode(_db), sqlite3_errmsg(_db));
    }
    if (version != 0 || writable) {
        if (!loadAll(error, rc)) return fail(rc, error);
    }
    // After opening, a lock met while saving is never waited for inside a frame.
    sqlite3_busy_handler(_db, nullptr, nullptr);
    if (!writable) r.outcome = Outcome::ReadOnly;
    return r;
}

int SettingsStore::createSchema(std::string& why) {
    int rc = exec(_db, "BEGIN IMMEDIATE", &why);
    if (rc != SQLITE_OK) return rc;
    // Another game may have made it while this one waited for the lock.
    int64_t version = 0, tables = 0;
    if ((rc = queryInt(_db, "PRAGMA user_version", version, why)) == SQLITE_OK &&
        (rc = queryInt(_db, "SELECT count(*) FROM sqlite_master", tables, why)) == SQLITE_OK) {
        if (version > kSchemaVersion) {
            rc = SQLITE_OK;  // the caller sees the version next time; leave the file alone
        } else if (version == 0 && tables != 0 && tableShape(_db, why) != SQLITE_OK) {
            why = "not a settings store (schema version 0 with tables)";
            rc = SQLITE_NOTADB;
        } else if (version == 0) {
            const std::string pragma = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
            if ((rc = exec(_db, kCreateTable, &why)) == SQLITE_OK) rc = exec(_db, pragma.c_str(), &why);
        } else if ((rc = tableShape(_db, why)) != SQLITE_OK) {
            rc = rc == SQLITE_NOTFOUND ? SQLITE_NOTADB : rc;
        }
    }
    if (rc == SQLITE_OK) rc = exec(_db, "COMMIT", &why);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(_db)) exec(_db, "ROLLBACK");
    return rc;
}

bool SettingsStore::prepareWrites() {
    return sqlite3_prepare_v3(_db,
                              "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &_put, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_del,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &_begin, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &_commit, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &_rollback, nullptr) == SQLITE_OK;
}

bool SettingsStore::loadAll(std::string& why, int& code) {
    _values.clear();
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &all, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(_db);
        code = sqlite3_extended_errcode(_db);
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
        default: break;  // NULL or a blob: the key exists, its value reads as the default
        }
        _values[std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0))] = std::move(v);
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(_db);
        code = sqlite3_extended_errcode(_db);
        _values.clear();
    }
    sqlite3_finalize(all);
    return rc == SQLITE_DONE;
}

SettingsStore::~SettingsStore() {
    // A clean exit keeps every write.
    flush();
    closeDatabase();
}

void SettingsStore::closeDatabase() {
    if (!_db) return;
    for (sqlite3_stmt** s : {&_put, &_del, &_begin, &_commit, &_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

std::shared_ptr<SettingsStore> SettingsStore::openFile(const std::string& path) {
    std::shared_ptr<SettingsStore> store(new SettingsStore());
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const char* file = path.c_str();
    store->_path = path;

    Opened r = store->openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (r.outcome == Outcome::Damaged) {
        const std::string aside = moveAside(path);
        if (aside.empty()) {
            log("settings store %s is unusable (%s) and cannot be moved aside; progress is kept in memory only", file,
                r.why.c_str());
            store->_saving = Saving::Memory;
            return store;
        }
        log("settings store %s is unusable (%s); moved it to %s and started a fresh store", file, r.why.c_str(),
            aside.c_str());
        r = store->openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (r.outcome == Outcome::Damaged) {
            log("settings store %s cannot be created (%s); progress is kept in memory only", file, r.why.c_str());
            store->_saving = Saving::Memory;
            return store;
        }
    }
    switch (r.outcome) {
    case Outcome::Ok: store->_saving = Saving::On; return store;
    case Outcome::ReadOnly:
        log("settings store %s is read-only: your progress is shown but will not be saved", file);
        store->_saving = Saving::ReadOnly;
        return store;
    case Outcome::Newer:
    case Outcome::Failing: {
        const bool newer = r.outcome == Outcome::Newer;
        const bool exists = std::filesystem::exists(path, ec);
        Opened ro;
        ro.outcome = Outcome::Failing;  // not opened yet
        if (exists && !newer) ro = store->openDatabase(path, SQLITE_OPEN_READWRITE, Access::Exclusive);
        if (exists && !newer && ro.outcome == Outcome::Ok) {
            // Read, and kept open: its commits fail until there is space again.
            log("settings store %s cannot be written (%s): progress is kept in memory and saved once the disk has "
                "space again",
                file, r.why.c_str());
            store->_saving = Saving::Failing;
            store->_retryIn = kRetryFrames;
            return store;
        }
        if (exists && ro.outcome != Outcome::Ok) ro = store->openDatabase(path, SQLITE_OPEN_READONLY);
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        const bool diskReadOnly = access(file, W_OK) != 0 || access(folder.c_str(), W_OK) != 0;
        // A read-only disk where even a reader's lock files cannot be made.
        if (exists && diskReadOnly && ro.outcome != Outcome::Ok && ro.outcome != Outcome::ReadOnly)
            ro = store->openDatabase(path, SQLITE_OPEN_READONLY, Access::Immutable);
        if (newer) {
            log("settings store %s was made by a newer version of the game (%s); it is read, never written", file,
                r.why.c_str());
            store->_saving = Saving::NewerVersion;
            return store;
        }
        if (exists && ro.outcome == Outcome::ReadOnly && diskReadOnly) {
            log("settings store %s is read-only: your progress is shown but will not be saved", file);
            store->_saving = Saving::ReadOnly;
            return store;
        }
        if (exists && ro.outcome != Outcome::Ok && ro.outcome != Outcome::ReadOnly) {
            log("settings store %s cannot be read (%s); this session plays from memory and saves nothing", file,
                r.why.c_str());
            store->_saving = Saving::Memory;
            return store;
        }
        log("settings store %s cannot be written (%s): progress is kept in memory and saved once the disk has "
            "space again",
            file, r.why.c_str());
        store->_saving = Saving::Failing;
        store->_readOnlyConnection = true;
        store->_retryIn = kRetryFrames;
        return store;
    }
    case Outcome::Busy:
        log("settings store %s is still locked by another program after %d s; this session plays from memory and "
            "saves nothing",
            file, openWaitMs / 1000);
        store->_saving = Saving::Memory;
        return store;
    case Outcome::Damaged: break;  // handled above
    }
    return store;
}

bool SettingsStore::reopenForWriting() {
    closeDatabase();
    // The values in memory are the file's plus this session's: keep them.
    auto values = std::move(_values);
    const int wait = openWaitMs;
    openWaitMs = 0;
    Opened r = openDatabase(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    openWaitMs = wait;
    _values = std::move(values);
    if (r.outcome != Outcome::Ok) {
        closeDatabase();
        return false;
    }
    _readOnlyConnection = false;
    return true;
}

}  // namespace engine
