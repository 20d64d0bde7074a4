#pragma once
// The labyrinth's lesson: the way through is shown (the labyrinth's hint path and the step's own
// picture) while the player rolls the ball freely; the labyrinth's completion ends it and hides
// both again.
#include "engine/core/Ref.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

namespace engine {
class GameObject;
}

namespace game {

class TutorialStepLabyrinthMinigame : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepLabyrinthMinigame"; }
    static void RegisterType();
    void StartStep() override;
    /// The maze takes the finger while the way is shown.
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem*) const override { return true; }

    engine::Ref<Puzzles::Common::PuzzleActivator> _puzzleActivator;
    engine::Ref<engine::GameObject> HintObject;

protected:
    void OnEndStep() override;
    void ShowWay(bool show);

    TutorialSteps::SceneListener _completed;
};

}  // namespace game
