/*
 * Checks puzzle layouts in scene and prefab files and gathers what is wrong as file, object, key
 * and message. CheckAll walks the asset roots, picks files by their text and passes them to
 * CheckScene or CheckPrefab. These have SceneManager build the content and run CheckBuilt on it,
 * which applies the shared rules and then the registered ones. Checks must be registered first,
 * because CheckAll skips files that name no registered type.
 */
#include "game/puzzles/common/SolutionCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Puzzles::Common {

namespace {

std::map<std::string, SolutionCheckFn>& Registry() {
    // Created on first use, so registering from static initialisers works in whatever order they
    // run; never deleted, so it also stays usable during static destruction.
    static auto* checks = new std::map<std::string, SolutionCheckFn>;
    return *checks;
}

std::map<std::string, SceneComponentCheckFn>& SceneComponentRegistry() {
    static auto* checks = new std::map<std::string, SceneComponentCheckFn>;
    return *checks;
}

// A problem may be reported on an object or on one of its components. Null or another kind of
// Object gives null, which PathOf turns into an empty path and LogLayoutProblem into a question
// mark.
const engine::GameObject* ObjectOf(const engine::Object* where) {
    if (auto* go = dynamic_cast<const engine::GameObject*>(where)) return go;
    if (auto* c = dynamic_cast<const engine::Component*>(where)) return c->gameObject();
    return nullptr;
}

bool Below(const engine::Component* piece, const Puzzle& puzzle) {
    return piece && piece->transform()->IsChildOf(puzzle.transform());
}

// What every family shares: hints name pieces of their own puzzle, and each kind of place can
// be filled by some piece.
void SharedChecks(Puzzle& puzzle, LayoutReport& report) {
    const auto items = puzzle.gameObject()->GetComponentsInChildren<PuzzleItem>(true);
    // Example: pieces of types 0 and 1 with a place of type 2 give one problem for that place.
    // Only the types are compared, not the number of pieces.
    std::set<int32_t> kinds;
    for (auto* item : items) kinds.insert(item->type);
    for (auto* place : puzzle.gameObject()->GetComponentsInChildren<PuzzlePlace>(true))
        if (!kinds.count(place->type))
            report.Problem(place, "kind",
                           fmt::format("kind {}: no piece of the puzzle has that type, so nothing can fill it", place->type));
    for (auto* hint : puzzle.gameObject()->GetComponentsInChildren<PuzzleHint>(true)) {
        if (!hint->target)
            report.Problem(hint, "target", "names no piece");
        else if (!Below(hint->target.Get(), puzzle))
            report.Problem(hint, "target",
                           fmt::format("names '{}', which is no piece of this puzzle", hint->target->gameObject()->Name()));
        if (auto* placeHint = dynamic_cast<PuzzlePlaceHint*>(hint); placeHint && placeHint->place &&
                                                                     !Below(placeHint->place.Get(), puzzle))
            report.Problem(hint, "place", "names a place outside this puzzle");
    }
}

// A prefab file is an object tree: an object with no "type" of its own (data assets have one).
bool LooksLikePrefab(const std::string& text) {
    // Parsing with exceptions off turns broken text into a discarded value, which is no object, so
    // such a file is not taken for a prefab.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    return doc.is_object() && !doc.contains("type") && !doc.contains("objects") &&
           (doc.contains("components") || doc.contains("children"));
}

// Searches the raw text for the quoted name, which avoids parsing every file. The quotes keep a
// name from matching inside a longer one, but any string equal to it matches, so a file may be
// built that holds no such component.
bool NamesACheckedFamily(const std::string& text) {
    for (const auto& [type, check] : Registry())
        if (text.find('"' + type + '"') != std::string::npos) return true;
    for (const auto& [type, check] : SceneComponentRegistry())
        if (text.find('"' + type + '"') != std::string::npos) return true;
    return false;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string LayoutReport::PathOf(const engine::Object* where) const {
    std::string path;
    // Climbs to the holder, which is left out, putting each parent's name in front: Piece in Board
    // under the holder gives Board/Piece.
    for (auto* go = ObjectOf(where); go && go != _holder;) {
        path = path.empty() ? go->Name() : go->Name() + "/" + path;
        auto* parent = go->transform()->Parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return path;
}

void LayoutReport::Problem(const engine::Object* where, std::string key, std::string message) {
    _problems.push_back({_file, PathOf(where), std::move(key), std::move(message)});
}

void LayoutReport::Log() const {
    for (const auto& p : _problems) engine::Log::Error("puzzle layout: {}: {}: {}", p.object, p.key, p.message);
}

void LogLayoutProblem(const engine::Object* where, const std::string& key, const std::string& message) {
    const auto* go = ObjectOf(where);
    engine::Log::Error("puzzle layout: {}: {}: {}", go ? go->Path() : std::string("?"), key, message);
}

void SolutionChecks::Register(const std::string& puzzleType, SolutionCheckFn check) {
    Registry()[puzzleType] = std::move(check);
}

void SolutionChecks::RegisterSceneComponent(const std::string& componentType, SceneComponentCheckFn check) {
    SceneComponentRegistry()[componentType] = std::move(check);
}

const SolutionCheckFn* SolutionChecks::Find(const std::string& puzzleType) {
    auto it = Registry().find(puzzleType);
    // The pointer leads into the map and stays valid when other types are registered, since map
    // entries do not move.
    return it == Registry().end() ? nullptr : &it->second;
}

void SolutionChecks::Result::Append(const Result& other) {
    problems.insert(problems.end(), other.problems.begin(), other.problems.end());
    puzzlesChecked += other.puzzlesChecked;
    unchecked.insert(unchecked.end(), other.unchecked.begin(), other.unchecked.end());
}

void SolutionChecks::CheckBuilt(const std::string& file, engine::GameObject& holder, Result& out) {
    for (auto* puzzle : holder.GetComponentsInChildren<Puzzle>(true)) {
        LayoutReport report(file, &holder);
        SharedChecks(*puzzle, report);
        // The lookup needs the exact type name, so a derived puzzle with its own TypeName needs
        // its own registration. A type without a check still gets the shared ones and is listed as
        // unchecked.
        if (const auto* check = Find(puzzle->TypeName())) {
            (*check)(*puzzle, report);
            ++out.puzzlesChecked;
        } else {
            out.unchecked.push_back(fmt::format("{}: {} ({})", file, report.PathOf(puzzle), puzzle->TypeName()));
        }
        out.problems.insert(out.problems.end(), report.Problems().begin(), report.Problems().end());
    }
    for (const auto& [type, check] : SceneComponentRegistry()) {
        LayoutReport report(file, &holder);
        // These checks get the whole holder, run even when it has no puzzle, and return the number
        // to add to the total.
        out.puzzlesChecked += check(holder, report);
        out.problems.insert(out.problems.end(), report.Problems().begin(), report.Problems().end());
    }
}

namespace {
// The loader's message starts with the file; the problem carries it once.
LayoutProblem LoadProblem(const std::string& file, const std::string& error) {
    // Example: for a.json, the error "a.json: bad key" becomes "bad key". A message without the
    // prefix at its very start is kept whole.
    const std::string prefix = file + ": ";
    return {file, "", "", error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error};
}
}  // namespace

SolutionChecks::Result SolutionChecks::CheckScene(const std::string& name) {
    Result out;
    const std::string path = engine::SceneManager::ScenePath(name);
    const std::string file = path + ".json";
    std::string error;
    // A file the loader refuses is the content validator's to report; here it is one problem.
    if (!engine::SceneManager::InspectScene(name, [&](engine::GameObject& holder) { CheckBuilt(file, holder, out); },
                                            &error))
        out.problems.push_back(LoadProblem(file, error));
    return out;
}

SolutionChecks::Result SolutionChecks::CheckPrefab(const std::string& path) {
    Result out;
    const std::string file = path + ".json";
    std::string error;
    if (!engine::SceneManager::InspectPrefab(path, [&](engine::GameObject& holder) { CheckBuilt(file, holder, out); },
                                             &error))
        out.problems.push_back(LoadProblem(file, error));
    return out;
}

SolutionChecks::Result SolutionChecks::CheckAll() {
    namespace fs = std::filesystem;
    Result out;
    std::set<std::string> seen;  // the first root holding a path is the one the game reads
    for (const auto& root : engine::AssetDatabase::Get().Roots()) {
        // Directory errors land in ec instead of being thrown: a root that is no directory is
        // skipped, and a failed step ends the walk with the paths found so far.
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        std::vector<std::string> paths;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json")
                paths.push_back(fs::relative(it->path(), root).replace_extension().generic_string());
        // Directory order is unspecified; sorting keeps the order of the results stable between
        // runs.
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            // The path is marked before the text is looked at, so a later root's copy stays
            // skipped even when the first one names no checked family.
            if (!seen.insert(path).second) continue;
            // Only files naming a checked family are built: most are windows, props and data.
            const std::string text = ReadAll(fs::path(root) / (path + ".json"));
            if (!NamesACheckedFamily(text)) continue;
            // The prefix is seven characters long, so scenes/town reaches CheckScene as town.
            if (path.rfind("scenes/", 0) == 0)
                out.Append(CheckScene(path.substr(7)));
            else if (LooksLikePrefab(text))
                out.Append(CheckPrefab(path));
        }
    }
    return out;
}

}  // namespace Puzzles::Common
