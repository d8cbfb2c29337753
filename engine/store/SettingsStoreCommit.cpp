// Read first: committing the pending writes. One transaction holds every key
// set or removed since the last commit; BEGIN, COMMIT and ROLLBACK are
// statements prepared once when the store opens. A commit that fails keeps
// every pending key (the values are in memory), rolls back what it began and
// is tried again: by commitFrame after kRetryFrames frames, or by the next
// flush at once. The first failure of a kind is logged in one line, and so is
// the first commit that works again.
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Steps a statement that yields no row; SQLITE_DONE or the failure's code.
int run(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db);
}

}  // namespace

bool SettingsStore::flush() {
    _retryIn = 0;
    return commitPending(true);
}

void SettingsStore::commitFrame() {
    if (_changedInMemory) commitPending(false);
    if (_pending.empty()) return;
    if (_retryIn > 0) {
        --_retryIn;
        return;
    }
    commitPending(false);
}

bool SettingsStore::commitPending(bool wait) {
    if (_changedInMemory) {
        // Nothing to write to, but a commit all the same for whoever counts them.
        _changedInMemory = false;
        ++_commits;
    }
    if (_pending.empty()) return true;
    if (_saving == Saving::Memory || _saving == Saving::ReadOnly || _saving == Saving::NewerVersion) return false;
    if ((_readOnlyConnection || !_db) && !reopenForWriting()) {
        noteSaveFailure(SQLITE_CANTOPEN, "cannot open it for writing");
        return false;
    }
    // A flush may wait a little for another program's lock; a frame never does.
    sqlite3_busy_timeout(_db, wait ? 2000 : 0);
    int rc = run(_db, _begin);
    for (auto it = _pending.begin(); rc == SQLITE_DONE && it != _pending.end(); ++it) {
        const std::string& key = *it;
        const Value* v = find(key);
        sqlite3_stmt* stmt = v ? _put : _del;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v && v->type == Value::Type::Integer) sqlite3_bind_int64(stmt, 2, v->number);
        else if (v) sqlite3_bind_text(stmt, 2, v->text.data(), static_cast<int>(v->text.size()), SQLITE_STATIC);
        rc = run(_db, stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_DONE) rc = run(_db, _commit);
    sqlite3_busy_timeout(_db, 0);
    if (rc != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) run(_db, _rollback);
        noteSaveFailure(rc, message.c_str());
        return false;
    }
    _pending.clear();
    ++_commits;
    noteSaved();
    return true;
}

void SettingsStore::noteSaveFailure(int code, const char* what) {
    const int primary = code & 0xff;
    Saving now = Saving::Failing;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) now = Saving::Busy;
    if (primary == SQLITE_READONLY) now = Saving::ReadOnly;
    _retryIn = now == Saving::Busy ? kRetryFrames / 6 : kRetryFrames;
    if (now == _saving) return;
    _saving = now;
    switch (now) {
    case Saving::Busy:
        log("settings store %s is locked by another program: progress is kept in memory and saved when it is free",
            _path.c_str());
        break;
    case Saving::ReadOnly:
        log("settings store %s has become read-only: your progress is shown but will not be saved", _path.c_str());
        break;
    default:
        log("settings store %s cannot be saved (%s): progress is kept in memory and saved once the disk has space "
            "again",
            _path.c_str(), what);
        break;
    }
}

void SettingsStore::noteSaved() {
    if (_saving == Saving::On) return;
    log("settings store %s is saved again", _path.c_str());
    _saving = Saving::On;
}

}  // namespace engine
