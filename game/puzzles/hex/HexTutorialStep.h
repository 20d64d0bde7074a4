#pragma once
// The hex board's lesson: the hand points at the first tile, in cell order, that is not yet in
// its valid state; only that tile takes a tap, and each tap on it looks again. The board's
// completion ends the lesson.
#include "engine/core/Ref.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <cstdint>
#include <vector>

namespace game {

class HexPuzzle;
class HexPuzzleItem;

class TutorialStepHexMinigame : public TutorialStep {
public:
    static constexpr float kHandRotation = 15.0f;

    const char* TypeName() const override { return "TutorialStepHexMinigame"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const override;

    /// The tile the hand points at, or null once every tile is right.
    HexPuzzleItem* Current() const { return _current.Get(); }

    engine::Ref<Puzzles::Common::PuzzleActivator> _hexMinigame;

protected:
    void Update() override;
    void OnEndStep() override;
    void NextMove();
    engine::Vector3 HandPosition(const HexPuzzleItem* tile) const;

    engine::Ref<HexPuzzle> _puzzle;
    std::vector<int32_t> _validItemStates;
    std::vector<engine::Ref<HexPuzzleItem>> _puzzleItems;
    engine::Ref<HexPuzzleItem> _current;
    TutorialSteps::SceneListener _completed;
    TutorialSteps::SceneListener _tileClicked;
};

}  // namespace game
