/*
 * Keeps integer and string preferences in a map, backed by an SQLite table when one can be opened.
 * Open loads the whole table; from then on reads use the map alone, while a write changes the map
 * and then the table through a prepared statement. A file that fails to open or load is moved
 * aside for a fresh one, and if that fails too the map serves alone. All methods share one Store
 * without locking, so calls must not overlap across threads.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <variant>

namespace engine {

namespace {
namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsertInt = nullptr;
    sqlite3_stmt* upsertString = nullptr;
    sqlite3_stmt* remove = nullptr;
    // Mirrors the table while a file is open. The transparent std::less<> lets find and count take
    // a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
    // Values that DeleteAll puts back after its wipe, in the order they were pinned.
    std::vector<std::pair<std::string, Value>> pinned;
    std::string path;
    bool inMemory = true;
    bool warnedWrite = false;
};

Store& S() {
    static Store* store = new Store;  // immortal: components may write during teardown
    return *store;
}

constexpr const char* kFileName = "prefs.sqlite";

void Finalize(Store& s) {
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // outstanding. The loop takes the addresses of the fields so that they become null, which
    // makes a repeated call harmless.
    for (sqlite3_stmt** st : {&s.upsertInt, &s.upsertString, &s.remove}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&now));
    return buf;
}

// Opens the file and loads every value; false when the file is unusable or corrupt.
bool TryOpen(Store& s, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(s.db, 2000);
    if (!Exec(s.db, "PRAGMA journal_mode=WAL;") || !Exec(s.db, "PRAGMA synchronous=NORMAL;")) return false;
    sqlite3_stmt* check = nullptr;
    // A sound database answers with one row reading "ok"; problems are reported as rows too, so
    // the text must be compared, not just the row's presence.
    bool ok = sqlite3_prepare_v2(s.db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    if (!Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                    "ivalue INTEGER, svalue TEXT) WITHOUT ROWID;"))
        return false;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, ivalue, svalue FROM prefs;", -1, &all, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
        // A row fills one of the two value columns, so a text svalue marks a string and anything
        // else is read as an integer.
        if (sqlite3_column_type(all, 2) == SQLITE_TEXT)
            s.values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 2)));
        else
            s.values[key] = static_cast<int>(sqlite3_column_int64(all, 1));
    }
    sqlite3_finalize(all);
    // The loop also ends on a read error; failing here keeps a half-loaded table from passing as
    // complete.
    if (rc != SQLITE_DONE) return false;
    // Each upsert sets the other value column to NULL, so a key that changes type does not keep
    // its old value beside the new one.
    return sqlite3_prepare_v2(s.db, "INSERT INTO prefs(key, ivalue, svalue) VALUES(?1, ?2, NULL) "
                                    "ON CONFLICT(key) DO UPDATE SET ivalue=?2, svalue=NULL;",
                              -1, &s.upsertInt, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(s.db, "INSERT INTO prefs(key, ivalue, svalue) VALUES(?1, NULL, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET ivalue=NULL, svalue=?2;",
                              -1, &s.upsertString, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key=?1;", -1, &s.remove, nullptr) == SQLITE_OK;
}

void WriteFailed(Store& s, std::string_view what) {
    // One message per opened store: the flag is cleared again by Close and OpenInMemory.
    if (s.warnedWrite) return;
    s.warnedWrite = true;
    Log::Error("Preferences: could not write {} to {}: {}", what, s.path, s.db ? sqlite3_errmsg(s.db) : "no store");
}

// Runs a statement whose parameters the caller has already bound, then resets it and clears the
// bindings for its next use. The map was changed beforehand, so a failed write still leaves the
// new value readable for this run.
void Run(Store& s, sqlite3_stmt* st, std::string_view key) {
    if (s.inMemory || !st) return;
    if (sqlite3_step(st) != SQLITE_DONE) WriteFailed(s, key);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}
}  // namespace

void PlayerPrefs::Open(const std::string& directory) {
    Store& s = S();
    // Also forgets pinned values, so pins have to be set after Open.
    Close();
    std::error_code ec;
    // An error is not checked here; a directory that could not be made shows up as a failed
    // TryOpen.
    fs::create_directories(directory, ec);
    std::string path = (fs::path(directory) / kFileName).string();
    if (TryOpen(s, path)) {
        s.path = path;
        s.inMemory = false;
        return;
    }
    // A failed TryOpen can leave a connection, statements and some loaded values behind. They are
    // dropped before the file is renamed.
    Finalize(s);
    s.values.clear();
    if (fs::exists(path, ec)) {
        // Never delete what a player had: move it (and its journal) aside, start fresh.
        std::string aside = path + ".corrupt-" + Stamp();
        bool moved = !std::rename(path.c_str(), aside.c_str());
        // The side files keep their suffix after the new name, since SQLite finds a database's log
        // by that name, and a stale log must not sit beside the fresh file.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string side = path + suffix;
            if (fs::exists(side, ec)) std::rename(side.c_str(), (aside + suffix).c_str());
        }
        // If the rename failed, the unusable file is still at the path, so a second try is
        // skipped.
        if (moved) {
            Log::Error("Preferences: the store {} could not be read; moved it aside to {} and started a fresh one", path,
                       aside);
            if (TryOpen(s, path)) {
                s.path = path;
                s.inMemory = false;
                return;
            }
            Finalize(s);
            s.values.clear();
        }
    }
    Log::Error("Preferences: cannot use {}; settings and progress are kept for this run only", path);
    OpenInMemory();
}

// Leaves pinned values alone, unlike Close.
void PlayerPrefs::OpenInMemory() {
    Store& s = S();
    Finalize(s);
    s.values.clear();
    s.path.clear();
    s.inMemory = true;
    s.warnedWrite = false;
}

void PlayerPrefs::Close() {
    Store& s = S();
    Finalize(s);
    s.values.clear();
    s.pinned.clear();
    s.path.clear();
    s.inMemory = true;
    s.warnedWrite = false;
}

bool PlayerPrefs::IsInMemory() { return S().inMemory; }
const std::string& PlayerPrefs::FilePath() { return S().path; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;  // a string entry reads as absent for an integer reader
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store& s = S();
    s.values[std::string(key)] = value;
    if (s.inMemory) return;
    // The explicit length is needed because a string_view need not end in a null; SQLITE_TRANSIENT
    // makes SQLite take its own copy.
    sqlite3_bind_text(s.upsertInt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.upsertInt, 2, value);
    Run(s, s.upsertInt, key);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(defaultValue);
    if (const std::string* str = std::get_if<std::string>(&it->second)) return *str;
    // An integer entry also yields the default here; GetAsText is the reader that converts it.
    return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store& s = S();
    s.values[std::string(key)] = std::string(value);
    if (s.inMemory) return;
    sqlite3_bind_text(s.upsertString, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.upsertString, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    Run(s, s.upsertString, key);
}

bool PlayerPrefs::HasKey(std::string_view key) { return S().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.values.find(key);
    // The map mirrors the table, so a key absent here needs no DELETE.
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.inMemory) return;
    sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Run(s, s.remove, key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    if (!s.inMemory && !Exec(s.db, "DELETE FROM prefs;")) WriteFailed(s, "the wipe");
    auto pinned = s.pinned;
    // Goes through the setters so that map and table both get the values back. If a key was pinned
    // twice, the later pin wins.
    for (auto& [key, value] : pinned) {
        if (const int* i = std::get_if<int>(&value))
            SetInt(key, *i);
        else
            SetString(key, std::get<std::string>(value));
    }
}

void PlayerPrefs::PinInt(std::string_view key, int value) {
    // A later SetInt changes the current value but not the pin, so DeleteAll returns to the pinned
    // one.
    S().pinned.emplace_back(std::string(key), value);
    SetInt(key, value);
}

void PlayerPrefs::PinString(std::string_view key, std::string_view value) {
    S().pinned.emplace_back(std::string(key), std::string(value));
    SetString(key, value);
}

void PlayerPrefs::Save() {
    Store& s = S();
    // Each write has already been committed to the write-ahead log; this moves what it can into
    // the main file without waiting for other connections.
    if (!s.inMemory) Exec(s.db, "PRAGMA wal_checkpoint(PASSIVE);");
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    // The keys come out in ascending order, as the map holds them.
    for (auto& [k, v] : S().values) keys.push_back(k);
    return keys;
}

// An absent key gives nullopt, which sets it apart from a stored empty string; an integer 3 comes
// back as "3".
std::optional<std::string> PlayerPrefs::GetAsText(std::string_view key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    return std::get<std::string>(it->second);
}

}  // namespace engine
