#pragma once
// The preference store's file: one SQLite database with one table of key, integer, text.
// Private to engine/platform; PlayerPrefs keeps the values in memory and uses this to load and
// write them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

using Value = std::variant<int64_t, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

/// Writes not yet in the file: an optional wipe first, then each key's new value (none = delete).
struct Changes {
    bool wipe = false;
    std::map<std::string, std::optional<Value>, std::less<>> values;

    bool Empty() const { return !wipe && values.empty(); }
    /// Later changes win; a later wipe drops everything before it.
    void Merge(Changes&& later);
    /// `values` as they are after these changes.
    void ApplyTo(Values& values) const;
};

enum class OpenResult {
    Ok,
    /// SQLite reports the file as damaged (not a database, corrupt, a failed check) or it holds
    /// no usable preference table: only then may it be moved aside.
    Damaged,
    /// Healthy as far as anyone can tell, but not usable now: locked, disk full, read-only.
    Unavailable,
};

class PrefsFile {
public:
    PrefsFile() = default;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    ~PrefsFile() { Close(); }

    /// Opens (creating it when absent) for reading and writing and loads every row into `out`.
    OpenResult Open(const std::string& path, int busyTimeoutMs, Values& out, std::string& why);
    /// Loads every row without writing anything (not even the journal's index), then closes.
    /// `skippedRows` counts the rows read as absent.
    static OpenResult ReadOnly(const std::string& path, Values& out, std::string& why, int& skippedRows);
    /// Writes the changes in one transaction; false (nothing written) with the reason.
    bool Write(const Changes& changes, std::string& why);
    void Checkpoint();
    void Close();
    bool IsOpen() const { return _db != nullptr; }

    /// Rows without a key or without a value in the last load (read as absent).
    int SkippedRows() const { return _skippedRows; }

private:
    OpenResult Fail(std::string& why);
    OpenResult Load(Values& out, std::string& why);
    bool Step(sqlite3_stmt* st, std::string& why);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsertInt = nullptr;
    sqlite3_stmt* _upsertString = nullptr;
    sqlite3_stmt* _remove = nullptr;
    int _skippedRows = 0;
    int _lastError = 0;
};

}  // namespace engine::prefs
