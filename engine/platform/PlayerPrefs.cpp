/*
 * Answers preference reads from one process-wide map and carries changes to a SQLite file behind
 * it. A setter goes through Change, which updates the map and then adds to the open batch or calls
 * Commit; Commit writes to the file, or queues the change in `unsaved` when the file refuses.
 * Connect opens the file and reconciles its values with the run's, and Retry calls it again later.
 * Open must come before pins are given, because it starts with Close, which clears them. The
 * shared store has no lock, so calls from different threads must not overlap.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefsFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

namespace engine {

namespace {
namespace fs = std::filesystem;
using prefs::Changes;
using prefs::OpenResult;
using prefs::PrefsFile;
using prefs::Value;
using Clock = std::chrono::steady_clock;

constexpr const char* kFileName = "prefs.sqlite";
// Waiting for another writer at start may take a moment; a retry during play must not stall a frame.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kRetryBusyTimeoutMs = 0;
// Measured from the last attempt: after a failure at 10 s, a change at 12 s is only queued, while
// one at 15 s tries the file again.
constexpr auto kRetryInterval = std::chrono::seconds(5);

// Open ends in Writing or Deferred. A failed write turns Writing into Deferred, a successful
// Connect turns Deferred back into Writing, and Reset returns to Memory.
enum class Mode {
    Memory,    // an in-memory store by request
    Writing,   // the file takes every change
    Deferred,  // the file exists or should, but takes no writes now: changes wait in `unsaved`
};

struct Store {
    PrefsFile file;
    Mode mode = Mode::Memory;
    bool readOnly = false;  // Deferred, with the file's values read
    bool fileRead = false;  // the values this run started from came from the file
    prefs::Values values;
    Changes unsaved;
    Changes batch;
    int batchDepth = 0;
    // Kept in the order given and replayed in that order, so a key pinned twice ends with its
    // later value. Reset leaves this alone; Close clears it.
    std::vector<std::pair<std::string, Value>> pinned;
    std::string path;
    bool warnedWrite = false;
    Clock::time_point lastTry{};
    std::function<void()> commitListener;
};

Store& S() {
    static Store* store = new Store;  // immortal: components may write during teardown
    return *store;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&now));
    return buf;
}

void ReportSkipped(const Store& s, int n) {
    if (n > 0) Log::Warning("Preferences: {} entries of {} have no key or no value; read as absent", n, s.path);
}

// Never delete what a player had: move the file (and its journal) aside under a dated name.
bool MoveAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    const std::string aside = path + ".corrupt-" + Stamp();
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Preferences: the store {} is damaged ({}) and could not be moved aside ({})", path, why,
                   ec.message());
        return false;
    }
    // SQLite finds these two by the main file's name, so one left behind would sit beside the
    // fresh store as if it belonged to it. A failure here does not undo the main file's move.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code sideEc;
        if (fs::exists(path + suffix, sideEc)) fs::rename(path + suffix, aside + suffix, sideEc);
    }
    Log::Error("Preferences: the store {} is damaged ({}); moved it aside to {} and started a fresh one", path,
               why, aside);
    return true;
}

void Committed(Store& s) {
    if (s.commitListener) s.commitListener();
}

size_t Count(const Changes& c) { return c.values.size() + (c.wipe ? 1 : 0); }

// Opens the file for writing, moving a damaged one aside, and writes what waits:
// - a run that read the file lays its changes over the file's values;
// - a run that never read it (it played from defaults) must not overwrite the player's values
//   with ones worked out from defaults, nor apply a wipe decided on them: a file with values
//   replaces the run's, an empty or fresh one takes all of them.
bool Connect(Store& s, int busyTimeoutMs, bool atStart, std::string& why) {
    prefs::Values fileValues;
    OpenResult result = s.file.Open(s.path, busyTimeoutMs, fileValues, why);
    if (result == OpenResult::Damaged) {
        if (!MoveAside(s.path, why)) return false;
        result = s.file.Open(s.path, busyTimeoutMs, fileValues, why);
    }
    if (result != OpenResult::Ok) return false;
    ReportSkipped(s, s.file.SkippedRows());
    Changes toWrite;
    size_t dropped = 0;
    // At start `unsaved` is empty and the file's values are simply taken over. Later, with
    // volume=5 and level=2 in the file and volume=7 waiting, only volume=7 is written and the map
    // ends as volume=7, level=2.
    if (atStart || s.fileRead) {
        toWrite = std::move(s.unsaved);
        toWrite.ApplyTo(fileValues);
        s.values = std::move(fileValues);
    } else if (fileValues.empty()) {
        // The wipe also removes rows that loading skipped, so the table ends up holding exactly
        // the run's values.
        toWrite.wipe = true;
        for (const auto& [key, value] : s.values) toWrite.values.emplace(key, value);
    } else {
        dropped = Count(s.unsaved);
        // Pins were asked for explicitly rather than worked out from defaults, so they are laid
        // over the file's values.
        for (const auto& [key, value] : s.pinned) toWrite.values.insert_or_assign(key, value);
        toWrite.ApplyTo(fileValues);
        s.values = std::move(fileValues);
    }
    if (!s.file.Write(toWrite, why)) {
        // The first branch moved `unsaved` out, so a failed write has to put it back or the
        // changes would be lost; the other two branches only copied.
        if (atStart || s.fileRead) s.unsaved = std::move(toWrite);
        s.file.Close();
        return false;
    }
    if (dropped > 0)
        Log::Warning("Preferences: {} can be read now; its values replace the {} changes this run made from "
                     "defaults",
                     s.path, dropped);
    s.unsaved = {};
    s.mode = Mode::Writing;
    s.readOnly = false;
    s.fileRead = true;
    return true;
}

void Retry(Store& s, bool now) {
    if (s.mode != Mode::Deferred) return;
    const Clock::time_point t = Clock::now();
    if (!now && t - s.lastTry < kRetryInterval) return;
    // Set before connecting, so a failed attempt also starts a new wait.
    s.lastTry = t;
    const size_t waiting = Count(s.unsaved);
    std::string why;
    if (!Connect(s, kRetryBusyTimeoutMs, false, why)) return;
    Log::Info("Preferences: {} takes writes again ({} waiting changes)", s.path, waiting);
    Committed(s);
}

void Commit(Store& s, Changes&& changes) {
    if (changes.Empty()) return;
    switch (s.mode) {
        case Mode::Memory:
            break;
        case Mode::Writing: {
            std::string why;
            if (s.file.Write(changes, why)) break;
            // Write left nothing of this set in the file, so the whole set waits. Connect will
            // open the file afresh.
            s.file.Close();
            s.mode = Mode::Deferred;
            s.lastTry = Clock::now();
            s.unsaved.Merge(std::move(changes));
            if (!s.warnedWrite) {
                s.warnedWrite = true;
                Log::Error("Preferences: could not write to {} ({}); keeping changes in memory and trying "
                           "again later",
                           s.path, why);
            }
            return;
        }
        case Mode::Deferred:
            // Merged before the retry so that a successful one carries this change too. Retry
            // calls the listener itself, hence the return instead of going on to Committed.
            s.unsaved.Merge(std::move(changes));
            Retry(s, false);
            return;
    }
    Committed(s);
}

// The map is updated first, so reads see the value even while it waits in a batch or the queue. No
// value means delete, which is recorded as an entry of its own so that it reaches the file.
void Change(std::string_view key, std::optional<Value> value) {
    Store& s = S();
    if (value)
        s.values.insert_or_assign(std::string(key), *value);
    else if (auto it = s.values.find(key); it != s.values.end())
        s.values.erase(it);
    if (s.mode == Mode::Memory && s.batchDepth == 0) {  // nothing to write: keep memory writes cheap
        Committed(s);
        return;
    }
    Changes one;
    one.values.emplace(std::string(key), std::move(value));
    if (s.batchDepth > 0)
        s.batch.Merge(std::move(one));
    else
        Commit(s, std::move(one));
}

// Drops the state of one opened store but keeps the pins and the listener. It zeroes batchDepth,
// which a living Batch still counts down, so a Batch must not span Open or Close.
void Reset(Store& s) {
    s.file.Close();
    s.values.clear();
    s.unsaved = {};
    s.batch = {};
    s.batchDepth = 0;
    s.path.clear();
    s.mode = Mode::Memory;
    s.readOnly = false;
    s.fileRead = false;
    s.warnedWrite = false;
}
}  // namespace

void PlayerPrefs::Open(const std::string& directory) {
    Store& s = S();
    Close();
    std::error_code ec;
    fs::create_directories(directory, ec);
    s.path = (fs::path(directory) / kFileName).string();
    std::string why;
    if (Connect(s, kOpenBusyTimeoutMs, true, why)) return;

    // Keep the file: read what can be read, play from memory, write when it takes writes again.
    s.file.Close();
    s.mode = Mode::Deferred;
    s.lastTry = Clock::now();
    s.values.clear();
    std::string readWhy;
    int skipped = 0;
    if (fs::exists(s.path, ec) && PrefsFile::ReadOnly(s.path, s.values, readWhy, skipped) == OpenResult::Ok) {
        s.readOnly = true;
        s.fileRead = true;
        ReportSkipped(s, skipped);
        Log::Warning("Preferences: cannot write {} ({}); read it as it is, playing on from memory and trying "
                     "to write again later",
                     s.path, why);
    } else {
        // Loading inserts row by row, so a read that failed midway may have left some values
        // behind.
        s.values.clear();
        Log::Warning("Preferences: cannot use {} ({}); playing on from memory with defaults and trying again "
                     "later",
                     s.path, why);
    }
}

void PlayerPrefs::OpenInMemory() {
    Store& s = S();
    Reset(s);
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.mode == Mode::Deferred && !s.unsaved.Empty()) {
        Retry(s, true);
        if (s.mode == Mode::Deferred)
            Log::Error("Preferences: could not write this run's last changes to {} ({} waiting)", s.path,
                       Count(s.unsaved));
    }
    Reset(s);
    s.pinned.clear();
}

bool PlayerPrefs::IsInMemory() { return S().mode != Mode::Writing; }
bool PlayerPrefs::IsReadOnly() { return S().mode == Mode::Deferred && S().readOnly; }
bool PlayerPrefs::HasUnsavedChanges() { return !S().unsaved.Empty(); }
const std::string& PlayerPrefs::FilePath() { return S().path; }

int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t defaultValue) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (const int64_t* i = std::get_if<int64_t>(&it->second)) return *i;
    return defaultValue;  // a string entry reads as absent for an integer reader
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // Clamped before narrowing: a stored 5000000000 gives 2147483647 rather than its low 32 bits.
    return int(std::clamp<int64_t>(GetInt64(key, defaultValue), INT32_MIN, INT32_MAX));
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Change(key, Value(int64_t(value))); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(defaultValue);
    if (const std::string* str = std::get_if<std::string>(&it->second)) return *str;
    return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) { return S().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    Change(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    Batch batch;  // the wipe and the pinned values land together
    s.values.clear();
    Changes wipe;
    wipe.wipe = true;
    // Merging a wipe discards what an enclosing batch had collected so far. With level=3 pinned,
    // the batch then holds the wipe plus level=3, and the map holds only level=3.
    s.batch.Merge(std::move(wipe));
    for (auto& [key, value] : s.pinned) Change(key, value);
}

void PlayerPrefs::PinInt(std::string_view key, int value) {
    S().pinned.emplace_back(std::string(key), int64_t(value));
    SetInt(key, value);
}

void PlayerPrefs::PinString(std::string_view key, std::string_view value) {
    S().pinned.emplace_back(std::string(key), std::string(value));
    SetString(key, value);
}

void PlayerPrefs::Save() {
    Store& s = S();
    // In Writing mode finished changes are already committed, so only the journal is folded into
    // the main file. In Memory mode Retry returns at once.
    if (s.mode == Mode::Writing)
        s.file.Checkpoint();
    else
        Retry(s, true);
}

PlayerPrefs::Batch::Batch() { ++S().batchDepth; }

PlayerPrefs::Batch::~Batch() {
    Store& s = S();
    // An inner batch leaves its changes for the outermost one. The exchange empties the shared
    // batch before Commit runs, so a listener that writes starts from a clean one.
    if (--s.batchDepth > 0) return;
    Commit(s, std::exchange(s.batch, {}));
}

void PlayerPrefs::SetCommitListener(std::function<void()> listener) { S().commitListener = std::move(listener); }

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : S().values) keys.push_back(k);
    return keys;
}

std::optional<std::string> PlayerPrefs::GetAsText(std::string_view key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return std::nullopt;
    if (const int64_t* i = std::get_if<int64_t>(&it->second)) return std::to_string(*i);
    return std::get<std::string>(it->second);
}

}  // namespace engine
