/*
 * Logs a demo's progress by comparing the game's current state with the state last logged.
 * StartDemoReport registers a system that runs Step in each late update; Step rebuilds short texts
 * for the scene, windows, items and puzzle and logs those that changed. The texts and running
 * totals live in one static Report, which LogDemoSummary reads at the end.
 */
#include "app/DemoReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Managers.h"
#include "game/level/Level.h"
#include "game/persistence/PrefKeys.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/windows/WindowsManager.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

// The four single strings hold the last logged texts and serve as change detectors; the rest adds
// up over the run. scenes keeps repeat visits in order, while itemsSeen holds each name once.
struct Report {
    std::string scene, windows, items, puzzle;
    std::vector<std::string> scenes;
    std::set<std::string> itemsSeen;
    int puzzlesCompleted = 0;
    bool started = false;
};

Report& State() {
    static Report report;
    return report;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    // Never returns an empty string, so the first Step differs from the empty texts in Report and
    // logs a starting line for each.
    return out.empty() ? "none" : out;
}

std::string OpenWindows() {
    std::vector<std::string> ids;
    if (auto* manager = game::Managers::WindowsManager())
        for (auto* view : manager->SpawnedWindows())
            if (view && view->Status() != WindowsSystem::Core::Status::Closed) ids.push_back(view->WindowId());
    return Join(ids);
}

std::string CarriedItems(Report& report) {
    std::vector<std::string> names;
    if (auto* level = game::Level::Instance())
        for (const auto& [slot, item] : level->Inventory().Items()) {
            if (!item) continue;
            const std::string& path = item->AssetPath();
            // Keeps the part after the last slash: "prefabs/Rope" gives "Rope". Without a slash,
            // npos + 1 wraps to 0 and the whole path is kept.
            names.push_back(path.substr(path.find_last_of('/') + 1));
            report.itemsSeen.insert(names.back());
        }
    return Join(names);
}

std::string ActivePuzzle() {
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    auto* puzzle = controller ? controller->ActivePuzzle() : nullptr;
    if (!puzzle) return "none";
    const char* state = puzzle->State() == Puzzles::Common::PuzzleState::Completed ? "Completed"
                        : puzzle->State() == Puzzles::Common::PuzzleState::Failed  ? "Failed"
                                                                                    : "Undefined";
    return fmt::format("{} {}", puzzle->gameObject()->Path(), state);
}

void Update(const char* what, std::string& last, std::string now) {
    if (now == last) return;
    last = std::move(now);
    engine::Log::Info("demo: {} {}", what, last);
}

void Step() {
    Report& r = State();
    engine::Scene* active = engine::Runtime::Get().ActiveScene();
    std::string scene = active ? active->Name() : "none";
    // Has to come before Update, which overwrites r.scene.
    if (scene != r.scene) r.scenes.push_back(scene);
    Update("scene", r.scene, scene);
    Update("windows", r.windows, OpenWindows());
    Update("items", r.items, CarriedItems(r));
    // Copied because Update replaces r.puzzle. Comparing the two counts a puzzle on the frame its
    // text changes, not on each frame it stays completed.
    const std::string before = r.puzzle;
    Update("puzzle", r.puzzle, ActivePuzzle());
    // "Completed" has 9 letters. The size test comes first because "none", with 4, would make
    // size() - 9 wrap around.
    if (r.puzzle != before && r.puzzle.size() > 10 && r.puzzle.compare(r.puzzle.size() - 9, 9, "Completed") == 0)
        ++r.puzzlesCompleted;
}

}  // namespace

void StartDemoReport() {
    Report& r = State();
    if (r.started) return;
    r.started = true;
    engine::Runtime::Get().AddSystem(engine::FramePhase::LateUpdate, 1000, "app.demo_report", [] { Step(); });
}

void LogDemoSummary() {
    Report& r = State();
    // RunApp calls this for every demo, even one whose start-up failed before the report was
    // registered.
    if (!r.started) return;
    std::vector<std::string> items(r.itemsSeen.begin(), r.itemsSeen.end());
    engine::Log::Info("demo summary: scenes {}", Join(r.scenes));
    engine::Log::Info("demo summary: items taken {}", Join(items));
    engine::Log::Info("demo summary: puzzles completed {}", r.puzzlesCompleted);
    engine::Log::Info("demo summary: Level1 completed {}, gems {}",
                      engine::PlayerPrefs::GetInt(game::PrefKeys::LevelKey("Level1"), 0) == 1 ? "yes" : "no",
                      engine::PlayerPrefs::GetInt(game::PrefKeys::GEMS_BALANCE, 0));
}

}  // namespace app
