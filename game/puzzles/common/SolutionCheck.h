#pragma once
// One layout check for every puzzle family. A family registers, under its puzzle's type name, a
// function that reads one puzzle exactly as the scene loader built it (references resolved,
// nothing awake) and reports what is wrong: the start layout is valid, the authored solution or
// hint list solves it through the game's own move rule, and, where the states are few, a search
// proves the start solvable at all. The walk hands every puzzle of every scene and prefab file
// to its family's check; each problem names the file, the object and the designer field.
//
//   SolutionChecks::Register("LampsPuzzle", [](Puzzle& p, LayoutReport& r) { ... r.Problem(lamp, "_links", "..."); });
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace Puzzles::Common {

class Puzzle;

struct LayoutProblem {
    std::string file;    ///< content file, "scenes/Level1.json"
    std::string object;  ///< object path inside the file, "Ring/Field/Cell2"
    std::string key;     ///< the designer field at fault, "_validCombination[1]"
    std::string message;
    /// "scenes/X.json: Ring/Field: _cells: the field has no cells" (a file the loader refused:
    /// "scenes/X.json: <the loader's message>", which names the object and key itself).
    std::string Describe() const {
        return object.empty() && key.empty() ? file + ": " + message : file + ": " + object + ": " + key + ": " + message;
    }
};

/// Where a family's start-up code reports: the layout check's report, or the log at run time.
using ProblemSink = std::function<void(const engine::Object* where, const std::string& key, const std::string& message)>;

/// Where a check reports: turns an object (or one of its components) into its path in the file.
class LayoutReport {
public:
    /// `holder`: the object the file's roots were built under (not part of the paths); null for
    /// a live puzzle, whose paths then start at its scene's root.
    LayoutReport(std::string file, const engine::GameObject* holder) : _file(std::move(file)), _holder(holder) {}
    void Problem(const engine::Object* where, std::string key, std::string message);
    ProblemSink Sink() {
        return [this](const engine::Object* where, const std::string& key, const std::string& message) {
            Problem(where, key, message);
        };
    }
    std::string PathOf(const engine::Object* where) const;
    const std::string& File() const { return _file; }
    const std::vector<LayoutProblem>& Problems() const { return _problems; }
    bool Clean() const { return _problems.empty(); }
    /// One log line per problem (a live puzzle reporting its own layout).
    void Log() const;

private:
    std::string _file;
    const engine::GameObject* _holder;
    std::vector<LayoutProblem> _problems;
};

/// The run-time sink: one log line per problem, naming the object and the field.
void LogLayoutProblem(const engine::Object* where, const std::string& key, const std::string& message);

using SolutionCheckFn = std::function<void(Puzzle& puzzle, LayoutReport& report)>;
/// A scene component that plays like a puzzle without being one (the level calls it through
/// designer events): its check finds its own components under the file's holder and returns how
/// many it checked.
using SceneComponentCheckFn = std::function<int(engine::GameObject& holder, LayoutReport& report)>;

class SolutionChecks {
public:
    static void Register(const std::string& puzzleType, SolutionCheckFn check);
    /// A scene component's check, run over every file that names `componentType`.
    static void RegisterSceneComponent(const std::string& componentType, SceneComponentCheckFn check);
    /// The family's check, or null when the family registered none.
    static const SolutionCheckFn* Find(const std::string& puzzleType);

    struct Result {
        std::vector<LayoutProblem> problems;
        int puzzlesChecked = 0;
        std::vector<std::string> unchecked;  ///< "file: object (Type)" of families without a check
        void Append(const Result& other);
    };

    /// Every puzzle under `holder` (a file as built): the checks every family shares (hints
    /// naming pieces, place kinds some piece can fill), then the family's own; then the checks of
    /// the scene components.
    static void CheckBuilt(const std::string& file, engine::GameObject& holder, Result& out);
    /// A scene by name ("Level1") or a prefab by content path ("puzzles/Fifteen8Puzzle").
    static Result CheckScene(const std::string& name);
    static Result CheckPrefab(const std::string& path);
    /// Every scene and prefab under the content roots that names a family with a check.
    static Result CheckAll();
};

}  // namespace Puzzles::Common
