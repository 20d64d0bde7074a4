#pragma once
// The preference store: one flat namespace of string keys, each an integer or a string.
// Backed by SQLite in the data directory, written through on every change (one transaction per
// write, WAL), so a crash or kill keeps either the old or the new value of each write.
// Reads come from an in-memory copy.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    /// Opens (or creates) the store file in `directory`. A corrupt store is moved aside under a
    /// dated name and a fresh one is used; an unusable directory gives an in-memory store.
    static void Open(const std::string& directory);
    /// An in-memory store (tests, or when the directory is unusable).
    static void OpenInMemory();
    static void Close();
    /// True when values are kept only for this run.
    static bool IsInMemory();
    /// Path of the store file ("" when in memory).
    static const std::string& FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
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
    /// Every change is already durable; kept for callers that ask for an explicit save.
    static void Save();
    /// All keys, sorted (tools and tests).
    static std::vector<std::string> Keys();
    /// The stored value as text, whatever its kind, or nothing when absent (the script runner).
    static std::optional<std::string> GetAsText(std::string_view key);
};

}  // namespace engine
