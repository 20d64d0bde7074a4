// Preference store and settings costs on a real store file (SQLite, written through) and, for
// comparison, on the in-memory store.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/persistence/SettingsManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Times preference writes, reads and settings saves against a store that lives as long as one
// StoreDir. Each benchmark declares its StoreDir first, so the store is open before any preference
// call and closes after everything else in the function. The directory name carries the process
// id, which keeps two runs at the same time apart.
struct StoreDir {
    fs::path dir = fs::temp_directory_path() / ("bq-bench-prefs-" + std::to_string(::getpid()));
    explicit StoreDir(bool onDisk) {
        engine::Log::SetEcho(false);
        if (onDisk) {
            fs::create_directories(dir);
            PlayerPrefs::Open(dir.string());
        } else {
            PlayerPrefs::OpenInMemory();
        }
    }
    ~StoreDir() {
        // The store is closed before its directory is deleted. For the in-memory case no directory
        // was made, and remove_all simply finds nothing.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
};

void BM_PrefWriteThenRead(benchmark::State& state) {
    StoreDir store(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) {
        // The counter gives a new value on each pass (1, 2, 3), so no write repeats the value
        // already stored.
        PlayerPrefs::SetInt("gemsBalance", ++i);
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("gemsBalance"));
    }
    state.SetLabel(state.range(0) ? "file" : "memory");
}
BENCHMARK(BM_PrefWriteThenRead)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PrefRead(benchmark::State& state) {
    StoreDir store(true);
    PlayerPrefs::SetString("LastCompletedLevelID", "Level12");
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("LastCompletedLevelID"));
}
BENCHMARK(BM_PrefRead)->Unit(benchmark::kMicrosecond);

void BM_SaveSettings(benchmark::State& state) {
    StoreDir store(true);
    engine::Runtime::Get().Reset();
    game::SettingsManager* settings = game::SettingsManager::CreateInstance(false);
    bool on = false;
    for (auto _ : state) {
        settings->SetSoundOn(on = !on);  // a different text each time, as after a real change
        settings->SaveSettings();
    }
    // Runs while the store is still open, since StoreDir is destroyed only when the function
    // returns.
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
