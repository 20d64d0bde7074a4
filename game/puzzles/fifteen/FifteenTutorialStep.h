#pragma once
// The sliding tiles' lesson: the hand shows the tiles of the game's own solution one at a time;
// only the tile pointed at takes a tap, and only 0.75 s after the hand has moved to it.
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <vector>

namespace game {

class FifteenPuzzleItem;

class TutorialStepFifteenMinigame : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepFifteenMinigame"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const override;

    static constexpr float kTapDelay = 0.75f;

    engine::Ref<Puzzles::Common::PuzzleActivator> _fifteenMinigame;

    /// The tile the hand points at, or null.
    FifteenPuzzleItem* Current() const { return _current.Get(); }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnEndStep() override;
    engine::Routine BeginAfterAPause();
    void NextMove();

    bool _started = false;
    std::vector<engine::Ref<FifteenPuzzleItem>> _validCombination;
    engine::Ref<FifteenPuzzleItem> _current;
    int _index = 0;
    float _delay = 0.0f;
    bool _clicked = false;
    TutorialSteps::SceneListener _completed;
    engine::Subscription _tileClicked;
};

}  // namespace game
