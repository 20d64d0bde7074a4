/*
 * Moves a puzzle through its stages and gathers piece groups. UpdateStages tests the open stages
 * in order, and each one whose conditions hold is marked, raises its designer event and is then
 * announced through OnStageComplete. Both events can run code that destroys this component, so the
 * loop checks that it still exists after each.
 */
#include "game/puzzles/common/MultiStagePuzzleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"

#include <algorithm>

namespace Puzzles::Common {

bool MultiStagePuzzleHelper::Stage::Check(Puzzle* puzzle) const {
    // Empty condition slots are skipped and count as met.
    for (const auto& c : _conditions)
        if (c && !c->CheckCondition(puzzle)) return false;
    return true;
}

void MultiStagePuzzleHelper::Stage::Complete() {
    if (_completed) return;
    // Set before the event, so a listener that calls UpdateStages again cannot complete the same
    // stage twice.
    _completed = true;
    _completeEvent.Invoke();
}

void MultiStagePuzzleHelper::UpdateStages() {
    Puzzle* puzzle = _puzzle.Get();
    // Without an assigned puzzle, the one found among the parents is used.
    if (!puzzle) puzzle = gameObject()->GetComponentInParent<Puzzle>();
    engine::Ref<MultiStagePuzzleHelper> self(this);
    for (size_t i = 0; i < _stages.size(); ++i) {
        if (_stages[i]._completed || !_stages[i].Check(puzzle)) continue;
        _stages[i].Complete();
        if (!self) return;  // a stage event may end the puzzle
        // Listeners get a pointer into _stages, which holds only while that vector is not resized.
        OnStageComplete.Invoke(&_stages[i]);
        if (!self) return;
    }
}

bool MultiStagePuzzleHelper::HasCompletedStages() const {
    return std::any_of(_stages.begin(), _stages.end(), [](const Stage& s) { return s._completed; });
}

bool MultiStagePuzzleHelper::HasNotCompletedStages() const {
    return std::any_of(_stages.begin(), _stages.end(), [](const Stage& s) { return !s._completed; });
}

// An authored list is kept as it is; only an empty one is filled from the children.
void PuzzleItemGroup::Awake() {
    if (_items.empty())
        for (auto* item : gameObject()->GetComponentsInChildren<PuzzleItem>(true)) _items.emplace_back(item);
}

void MultiStagePuzzleHelper::RegisterType() {
    // StageCondition has a pure virtual check and cannot be created itself, hence no factory.
    engine::meta::Class<StageCondition>("StageCondition").Base<engine::DataAsset>().NoFactory();
    engine::meta::Struct<Stage>("Stage")
        .Field("_conditions", &Stage::_conditions)
        .Field("_completeEvent", &Stage::_completeEvent)
        .Field("_completed", &Stage::_completed);
    engine::meta::Class<MultiStagePuzzleHelper>("MultiStagePuzzleHelper")
        .Base<engine::Component>()
        .Field("_puzzle", &MultiStagePuzzleHelper::_puzzle)
        .Field("_stages", &MultiStagePuzzleHelper::_stages)
        .Method("UpdateStages", &MultiStagePuzzleHelper::UpdateStages);
}

void PuzzleItemGroup::RegisterType() {
    engine::meta::Class<PuzzleItemGroup>("PuzzleItemGroup").Base<engine::Component>().Field("_items", &PuzzleItemGroup::_items);
}

}  // namespace Puzzles::Common
