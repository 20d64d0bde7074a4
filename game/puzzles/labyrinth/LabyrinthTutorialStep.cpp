#include "game/puzzles/labyrinth/LabyrinthTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"

namespace game {

void TutorialStepLabyrinthMinigame::StartStep() {
    TutorialStep::StartStep();
    auto* activator = _puzzleActivator.Get();
    if (!activator) {
        engine::Log::Warning("Tutorial step {}: _puzzleActivator: no labyrinth to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    if (activator->IsFinished()) {
        CompleteStep();
        return;
    }
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    ShowWay(true);
}

void TutorialStepLabyrinthMinigame::ShowWay(bool show) {
    auto* activator = _puzzleActivator.Get();
    auto* maze = activator ? dynamic_cast<LabyrinthPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (auto* path = maze ? maze->HintPath() : nullptr) path->SetActive(show);
    if (auto* picture = HintObject.Get()) picture->SetActive(show);
}

void TutorialStepLabyrinthMinigame::OnEndStep() {
    _completed.Reset();
    ShowWay(false);
}

void TutorialStepLabyrinthMinigame::RegisterType() {
    engine::meta::Class<TutorialStepLabyrinthMinigame>("TutorialStepLabyrinthMinigame")
        .Base<TutorialStep>()
        .Field("_puzzleActivator", &TutorialStepLabyrinthMinigame::_puzzleActivator)
        .Field("HintObject", &TutorialStepLabyrinthMinigame::HintObject);
}

}  // namespace game
