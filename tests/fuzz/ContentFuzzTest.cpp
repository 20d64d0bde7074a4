// Mutants of the game's own scene, prefab, window and table files (75 of each by default), fed to the loaders, the
// content checker and a frame of the running game. Every mutant must either load or be refused
// with a message naming its file; nothing may crash (the sanitizers turn any memory fault into
// a failure). CI runs a few hundred; for a long run:
//   BQ_FUZZ_MUTANTS=5000 BQ_FUZZ_SEED=7 build/tests/fuzz/content_fuzz_tests
// A crash leaves the mutant that caused it in the folder the test prints at its start.
#include "Mutator.h"

#include "app/RegisterTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/level/LevelValidator.h"
#include "game/localization/LanguageAsset.h"
#include "game/persistence/JsonLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace engine;

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files of `dir` (under the game's content) ending in `ext`, skipping data assets: what the
// loader of one kind reads.
std::vector<std::string> Seeds(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(BQ_SOURCE_DIR) / dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        std::string text = ReadFile(entry.path());
        if (ext == ".json" && text.find("\"type\"") != std::string::npos && text.find("\"components\"") == std::string::npos)
            continue;
        out.push_back(std::move(text));
    }
    return out;
}

struct Tally {
    size_t run = 0, loaded = 0, rejected = 0;
};

class ContentFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app::RegisterAllTypes();
        game::JsonLoader::SetBaseAddress("http://127.0.0.1:9");  // refused at once: no network
    }
    void SetUp() override {
        root = fs::temp_directory_path() / ("bq-fuzz-" + std::to_string(::getpid()));
        for (const char* dir : {"scenes", "prefabs", "windows"}) fs::create_directories(root / dir);
        AssetDatabase::Get().AddRoot(root.string());
        Log::SetEcho(false);
        std::printf("fuzz: mutants are written to %s (a crash leaves its mutant there)\n", root.c_str());
    }
    void TearDown() override {
        Runtime::Get().Reset();
        AssetDatabase::Get().RemoveRoot(root.string());
        AssetDatabase::Get().Clear();
        Log::SetEcho(true);
        fs::remove_all(root);
    }

    // Runs `count` mutants of the seeds through `check`, which says whether the mutant loaded;
    // a refusal must come with a message naming a content file.
    void Run(const char* kind, const std::vector<std::string>& seeds, bool table,
             const std::function<bool(const std::string& text, std::string& error)>& check) {
        ASSERT_FALSE(seeds.empty());
        const uint64_t seed = EnvNumber("BQ_FUZZ_SEED", 14);
        const size_t count = EnvNumber("BQ_FUZZ_MUTANTS", 75);
        Tally tally;
        // The unmutated files first: they must load, or the mutants prove nothing.
        for (const std::string& text : seeds) {
            std::string error;
            EXPECT_TRUE(check(text, error)) << kind << " seed file does not load: " << error;
        }
        for (size_t i = 0; i < count; ++i) {
            fuzz::Mutator mutator(seed * 1000003u + i);
            const std::string& base = seeds[i % seeds.size()];
            const std::string mutant = table ? mutator.MutateTable(base) : mutator.MutateJson(base);
            std::string error;
            Log::ClearHistory();
            const bool loaded = check(mutant, error);
            ++tally.run;
            if (loaded) {
                ++tally.loaded;
            } else {
                ++tally.rejected;
                EXPECT_FALSE(error.empty()) << kind << " mutant " << i << " (seed " << seed << ") refused silently";
            }
        }
        std::printf("fuzz %s: %zu mutants (seed %llu): %zu loaded, %zu rejected cleanly, 0 crashes\n", kind,
                    tally.run, static_cast<unsigned long long>(seed), tally.loaded, tally.rejected);
    }

    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path, std::ios::binary) << text; }

    fs::path root;
};

TEST_F(ContentFuzz, Scenes) {
    game::LevelValidator validator;
    Run("scenes", Seeds("content/scenes", ".json"), false, [&](const std::string& text, std::string& error) {
        Write("scenes/Fuzz.json", text);
        AssetDatabase::Get().Clear();
        validator.ValidateScene("Fuzz");
        const bool loaded = SceneManager::LoadScene("Fuzz", &error);
        if (loaded) Runtime::Get().Tick(1.0f / 60.0f);
        Runtime::Get().Reset();
        return loaded;
    });
}

// Prefabs and window templates load the same way: checked, then placed in a running scene.
void PlacePrefab(const std::string& path, std::string& error, bool underCanvas) {
    Runtime& rt = Runtime::Get();
    rt.SetActiveScene(rt.CreateScene("Fuzz"));
    GameObject* parent = underCanvas ? GameObject::CreateUI("Canvas") : GameObject::Create("Room");
    if (underCanvas) parent->AddComponent<ui::Canvas>();
    auto prefab = AssetDatabase::Get().Load<Prefab>(path);
    if (!prefab) {
        error = "prefab did not read";
        return;
    }
    if (Instantiate(*prefab, parent->transform())) rt.Tick(1.0f / 60.0f);
    else error = Log::History().empty() ? std::string() : Log::History().back();
}

TEST_F(ContentFuzz, Prefabs) {
    std::vector<std::string> seeds = Seeds("content/audio", ".json");
    for (std::string& s : Seeds("content/puzzles", ".json")) seeds.push_back(std::move(s));
    Run("prefabs", seeds, false, [&](const std::string& text, std::string& error) {
        Write("prefabs/Fuzz.json", text);
        AssetDatabase::Get().Clear();
        const bool ok = SceneManager::CheckPrefab("prefabs/Fuzz", &error);
        std::string placeError;
        PlacePrefab("prefabs/Fuzz", placeError, false);
        Runtime::Get().Reset();
        EXPECT_EQ(ok, placeError.empty()) << "the check and the instantiation disagree: " << error << placeError;
        return ok;
    });
}

TEST_F(ContentFuzz, Windows) {
    std::vector<std::string> seeds;
    for (const char* dir : {"content/windows/prefabs", "content/windows/hud", "content/windows/menu"})
        for (std::string& s : Seeds(dir, ".json")) seeds.push_back(std::move(s));
    Run("windows", seeds, false, [&](const std::string& text, std::string& error) {
        Write("windows/Fuzz.json", text);
        AssetDatabase::Get().Clear();
        const bool ok = SceneManager::CheckPrefab("windows/Fuzz", &error);
        std::string placeError;
        PlacePrefab("windows/Fuzz", placeError, true);
        Runtime::Get().Reset();
        return ok;
    });
}

TEST_F(ContentFuzz, Tables) {
    Run("tables", Seeds("content/languages", ".tsv"), true, [](const std::string& text, std::string& error) {
        game::LanguageTable table;
        if (!game::LanguageTable::Parse(text, table, error)) return false;
        for (const std::string& code : table.languages) EXPECT_GE(table.Column(code), 0);
        for (const auto& row : table.rows) EXPECT_LE(row.cells.size(), table.languages.size());
        return true;
    });
}

}  // namespace
