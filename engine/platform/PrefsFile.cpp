/*
 * Moves preferences between memory and one SQLite table, where a row holds either an integer or a
 * text. Open checks and loads the file, then switches it to write-ahead logging, creates the table
 * and prepares the three statements that Write uses; ReadOnly loads through a temporary object
 * that is closed on return. Failures to open are sorted into Damaged, which lets the caller move
 * the file aside, and Unavailable, which means try later. A failed open closes the connection
 * before returning.
 */
#include "engine/platform/PrefsFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>

namespace engine::prefs {

namespace {

// Extended codes keep the primary code in the low byte: 267, a form of corruption, masked with
// 0xff gives 11, which is SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

}  // namespace

// Deletions stay as entries without a value, so they replace an earlier set of the same key and
// still reach the file. Example: {a=1, b=2} merged with a wipe and {c=3} becomes a wipe and {c=3}.
void Changes::Merge(Changes&& later) {
    if (later.wipe) {
        wipe = true;
        values.clear();
    }
    for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
}

// Works in the same order as Write, wipe first and then the keys, so the map and the file end up
// alike.
void Changes::ApplyTo(Values& target) const {
    if (wipe) target.clear();
    for (const auto& [key, value] : values) {
        if (value)
            target.insert_or_assign(key, *value);
        else if (auto it = target.find(key); it != target.end())
            target.erase(it);
    }
}

// Code and text are taken before Close, which frees the handle they come from. The handle is null
// when SQLite could not even allocate it. ReadOnly looks at _lastError afterwards to recognise a
// lock.
OpenResult PrefsFile::Fail(std::string& why) {
    const int rc = _db ? sqlite3_extended_errcode(_db) : SQLITE_CANTOPEN;
    _lastError = rc;
    why = ErrorText(_db, rc);
    Close();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
}

OpenResult PrefsFile::Load(Values& out, std::string& why) {
    out.clear();
    _skippedRows = 0;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) return Fail(why);
    const int checkRc = sqlite3_step(check);
    if (checkRc != SQLITE_ROW) {
        sqlite3_finalize(check);
        return Fail(why);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const bool healthy = verdict && std::string_view(verdict) == "ok";
    if (!healthy) why = verdict ? verdict : "failed integrity check";
    sqlite3_finalize(check);
    if (!healthy) {
        Close();
        return OpenResult::Damaged;
    }

    // A file without the table is a new store; one whose table does not read is not ours.
    sqlite3_stmt* has = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs';", -1, &has,
                           nullptr) != SQLITE_OK)
        return Fail(why);
    const int hasRc = sqlite3_step(has);
    // Finalized before any return, because Fail closes the connection and SQLite refuses to close
    // one with a live statement.
    sqlite3_finalize(has);
    if (hasRc == SQLITE_DONE) return OpenResult::Ok;
    if (hasRc != SQLITE_ROW) return Fail(why);

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, ivalue, svalue FROM prefs;", -1, &all, nullptr) != SQLITE_OK) {
        // SQLITE_ERROR here means the statement does not fit the table, such as a missing column,
        // so the file counts as Damaged. A lock or an I/O error does not.
        const int rc = sqlite3_extended_errcode(_db);
        why = ErrorText(_db, rc);
        Close();
        return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (sqlite3_column_type(all, 0) != SQLITE_TEXT || !key) {
            ++_skippedRows;
            continue;
        }
        if (sqlite3_column_type(all, 2) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
            out.insert_or_assign(std::string(key, size_t(sqlite3_column_bytes(all, 0))),
                                 std::string(text ? text : "", size_t(sqlite3_column_bytes(all, 2))));
        } else if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            out.insert_or_assign(std::string(key, size_t(sqlite3_column_bytes(all, 0))),
                                 int64_t(sqlite3_column_int64(all, 1)));
        } else {
            ++_skippedRows;  // no value, or one of a kind the store never writes
        }
    }
    sqlite3_finalize(all);
    // The loop also ends on an error; only SQLITE_DONE proves that the last row was reached.
    if (rc != SQLITE_DONE) return Fail(why);
    return OpenResult::Ok;
}

OpenResult PrefsFile::Open(const std::string& path, int busyTimeoutMs, Values& out, std::string& why) {
    Close();
    const int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(why);
    sqlite3_busy_timeout(_db, busyTimeoutMs);
    if (sqlite3_db_readonly(_db, "main") == 1) {  // SQLite falls back to reading a file it may not write
        why = "the file is read-only";
        Close();
        return OpenResult::Unavailable;
    }
    // Check and read before changing anything, so a file that is not ours is moved aside as it was.
    if (OpenResult loaded = Load(out, why); loaded != OpenResult::Ok) return loaded;
    if (sqlite3_exec(_db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(why);
    if (sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                     "ivalue INTEGER, svalue TEXT) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(why);
    // Each upsert clears the other column, so a key that changes kind leaves no old value behind.
    // ON CONFLICT needs a unique key column; a foreign table without one fails to prepare and is
    // reported as Damaged.
    const bool prepared =
        sqlite3_prepare_v2(_db,
                           "INSERT INTO prefs(key, ivalue, svalue) VALUES(?1, ?2, NULL) "
                           "ON CONFLICT(key) DO UPDATE SET ivalue=?2, svalue=NULL;",
                           -1, &_upsertInt, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(_db,
                           "INSERT INTO prefs(key, ivalue, svalue) VALUES(?1, NULL, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET ivalue=NULL, svalue=?2;",
                           -1, &_upsertString, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key=?1;", -1, &_remove, nullptr) == SQLITE_OK;
    if (!prepared) {
        const int prc = sqlite3_extended_errcode(_db);
        why = ErrorText(_db, prc);
        Close();
        return (prc & 0xff) == SQLITE_ERROR || IsDamage(prc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

OpenResult PrefsFile::ReadOnly(const std::string& path, Values& out, std::string& why, int& skippedRows) {
    PrefsFile file;
    // Hands the row count over on every return path. Declared after `file`, it is destroyed first,
    // while `file` still exists.
    struct Count {
        PrefsFile& file;
        int& out;
        ~Count() { out = file._skippedRows; }
    } count{file, skippedRows};
    const std::string uri = "file:" + path;
    auto openWith = [&](const std::string& address) {
        file.Close();
        if (sqlite3_open_v2(address.c_str(), &file._db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            return file.Fail(why);
        sqlite3_busy_timeout(file._db, 200);
        return file.Load(out, why);
    };
    OpenResult result = openWith(uri + "?mode=ro");
    if (result != OpenResult::Unavailable) return result;
    // A file another process holds is left alone: read without locks it could be half written.
    if ((file._lastError & 0xff) == SQLITE_BUSY || (file._lastError & 0xff) == SQLITE_LOCKED) return result;
    // Reading a journalled database needs a writable folder for the journal's index. When no
    // journal holds changes, the main file alone is the whole store and can be read as it is.
    std::error_code ec;
    // A missing journal sets `ec` and passes; one of even a single byte may hold changes that an
    // immutable read would ignore, so the first result stands.
    const auto wal = std::filesystem::file_size(path + "-wal", ec);
    if (!ec && wal > 0) return result;
    std::string first = why;
    result = openWith(uri + "?immutable=1");
    if (result != OpenResult::Ok) why = first;
    return result;
}

bool PrefsFile::Step(sqlite3_stmt* st, std::string& why) {
    const int rc = sqlite3_step(st);
    // The reset makes the statement ready for its next key and lets go of its lock; bindings
    // survive a reset and are cleared separately.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(_db);
    return false;
}

bool PrefsFile::Write(const Changes& changes, std::string& why) {
    if (changes.Empty()) return true;
    if (!_db) {
        why = "no store";
        return false;
    }
    // One statement is a transaction by itself, so a lone key skips BEGIN and COMMIT. A lone wipe
    // does not count as single.
    const bool single = !changes.wipe && changes.values.size() == 1;
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        why = sqlite3_errmsg(_db);
        return false;
    };
    auto rollback = [&] {
        if (!single) sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return false;
    };
    // Takes the write lock up front, so a busy file fails here before anything has changed.
    if (!single && !exec("BEGIN IMMEDIATE;")) return false;
    if (changes.wipe && !exec("DELETE FROM prefs;")) return rollback();
    for (const auto& [key, value] : changes.values) {
        sqlite3_stmt* st = !value ? _remove : std::holds_alternative<int64_t>(*value) ? _upsertInt : _upsertString;
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const int64_t* i = std::get_if<int64_t>(&*value)) {
                sqlite3_bind_int64(st, 2, *i);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (!Step(st, why)) return rollback();
    }
    if (!single && !exec("COMMIT;")) return rollback();
    return true;
}

void PrefsFile::Checkpoint() {
    if (_db) sqlite3_exec(_db, "PRAGMA wal_checkpoint(PASSIVE);", nullptr, nullptr, nullptr);
}

void PrefsFile::Close() {
    // Statements go first, or sqlite3_close would refuse. Finalizing null does nothing, and the
    // pointers are nulled, so a second call has no effect.
    for (sqlite3_stmt** st : {&_upsertInt, &_upsertString, &_remove}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

}  // namespace engine::prefs
