#pragma once
// The preference store: one flat namespace of string keys, each an integer or a string.
// Backed by SQLite in the data directory, written through on every change (one transaction per
// write or Batch, WAL), so a crash or kill keeps either the old or the new value of each write.
// Reads come from an in-memory copy.
//
// A file that cannot be written now (disk full, locked by another process, read-only folder) is
// kept as it is: read read-only when possible, changes kept in memory and written when the file
// takes writes again (tried at most every few seconds on a write, and at Save and Close).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    /// Opens (or creates) the store file in `directory`. Only a store SQLite reports as damaged
    /// is moved aside under a dated name (a fresh one is used); see above for the rest.
    static void Open(const std::string& directory);
    /// An in-memory store (tests).
    static void OpenInMemory();
    /// Writes what is still waiting (one last try), then closes.
    static void Close();
    /// True when changes do not reach a file now: an in-memory store, or a file that cannot be
    /// written at the moment.
    static bool IsInMemory();
    /// True when the file was read but cannot be written at the moment.
    static bool IsReadOnly();
    /// Changes made this run that are not in the file yet.
    static bool HasUnsavedChanges();
    /// Path of the store file ("" when in memory).
    static const std::string& FilePath();

    /// A stored integer outside the 32-bit range reads as the nearest end of it.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// The stored integer whole (readers that clamp to their key's own range).
    static int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// Values given for this run (the --pref option): stored now and stored again after every
    /// DeleteAll, so the first start's progress wipe cannot undo what the command line asked.
    static void PinInt(std::string_view key, int value);
    static void PinString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every change is already durable when the file takes writes; otherwise tries again now.
    static void Save();

    /// Groups the writes made while it lives into one transaction: a kill keeps all of them or
    /// none. Batches nest; the outermost one writes. Reads see the batch's values at once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Runs after each write or batch is committed (to the file, or in memory for an in-memory
    /// store): what a kill at that moment would leave. Tests take their snapshots here.
    static void SetCommitListener(std::function<void()> listener);
    /// All keys, sorted (tools and tests).
    static std::vector<std::string> Keys();
    /// The stored value as text, whatever its kind, or nothing when absent (the script runner).
    static std::optional<std::string> GetAsText(std::string_view key);
};

}  // namespace engine
