/*
 * Hooks the puzzle framework into the engine: one call registers its component types and a
 * "puzzle" condition for action scripts. When a script evaluates that condition, the handler finds
 * an object by path, looks for an IPuzzle on or under it, and compares the name of its current
 * state with the expected one. The result also carries the actual state, or a message saying why
 * no state could be read.
 */
#include "game/puzzles/common/PuzzlesTypes.h"

#include "game/puzzles/common/MultiStagePuzzleHelper.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/common/PuzzlesController.h"

#include "engine/core/GameObject.h"
#include "engine/script/ScriptConditions.h"

namespace Puzzles::Common {

namespace {
const char* StateName(PuzzleState s) {
    switch (s) {
        case PuzzleState::Completed: return "Completed";
        case PuzzleState::Failed: return "Failed";
        // Any state other than Completed and Failed is reported as "Undefined".
        default: return "Undefined";
    }
}

// Action scripts: "puzzle PATH STATE", the state of the puzzle on that object (or below it).
engine::script::ConditionResult PuzzleCondition(const std::vector<std::string>& args) {
    engine::script::ConditionResult r;
    // A malformed condition puts the usage text in actual and returns before any object lookup.
    if (args.size() != 2 || (args[1] != "Undefined" && args[1] != "Completed" && args[1] != "Failed")) {
        r.actual = "puzzle PATH Undefined|Completed|Failed";
        return r;
    }
    engine::GameObject* go = engine::GameObject::Find(args[0]);
    IPuzzle* puzzle = go ? go->GetComponent<IPuzzle>() : nullptr;
    // The object's own puzzle wins; its children are searched only when it has none.
    if (go && !puzzle) puzzle = go->GetComponentInChildren<IPuzzle>(true);
    if (!puzzle) {
        r.actual = go ? "no puzzle at " + args[0] : "no object " + args[0];
        return r;
    }
    r.actual = StateName(puzzle->State());
    // A failed puzzle tested with "Completed" gives actual "Failed" and met false.
    r.met = r.actual == args[1];
    return r;
}
}  // namespace

void RegisterTypes() {
    engine::script::ScriptConditions::Register("puzzle", PuzzleCondition);
    Puzzle::RegisterType();
    ScenePuzzle::RegisterType();
    PuzzleActivator::RegisterType();
    PuzzlesController::RegisterType();
    BasePuzzleItem::RegisterType();
    PuzzleItem::RegisterType();
    PuzzlePlace::RegisterType();
    PuzzleHint::RegisterType();
    PuzzleDragHint::RegisterType();
    PuzzlePlaceHint::RegisterType();
    PuzzleHintManager::RegisterType();
    MultiStagePuzzleHelper::RegisterType();
    PuzzleItemGroup::RegisterType();
}

}  // namespace Puzzles::Common
