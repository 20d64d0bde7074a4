/*
 * Supplies the start, end and completion behaviour that the step kinds share, and refuses input at
 * each gate a kind does not override. StartStep and EndStep bracket the step's life, while
 * CompleteStep tells the tutorial to move on.
 */
#include "game/level/TutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/level/LevelHooks.h"

namespace game {

void TutorialStep::StartStep() {
    auto& h = Hooks();
    // Set in both directions, so a step that does not want the back button also hides one left on
    // by the step before it.
    if (h.enableBackButton) h.enableBackButton(enableBackButton);
    if (_startSound && h.playClip) h.playClip(_startSound, 0.0f, 1.0f);
    if (!_skipStep) onStartStepEvent.Invoke();
}

void TutorialStep::EndStep() {
    // Runs for skipped steps too, because whatever the kind set up must still be undone; _skipStep
    // holds back only the designer's event list.
    OnEndStep();
    if (!_skipStep) onEndStepEvent.Invoke();
}

bool TutorialStep::CanClick(const Clickable*) const {
    return false;
}
bool TutorialStep::CanSwipe(const Swipeable*) const {
    return false;
}
bool TutorialStep::CanUseItem(const DragItemTarget*) const {
    return false;
}
bool TutorialStep::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem*) const {
    return false;
}

void TutorialStep::CompleteStep() {
    // The complete sound is taken first: the tutorial may end and hide this step before the
    // event returns.
    auto sound = _completeSound;
    OnComplete.Invoke();
    if (sound && Hooks().playClip) Hooks().playClip(sound, 0.0f, 1.0f);
}

void TutorialStep::RegisterType() {
    // OnEndStep is pure virtual, so this class cannot be created by itself and is registered
    // without a factory. The concrete kinds supply that method.
    engine::meta::Class<TutorialStep>("TutorialStep")
        .Base<engine::Component>()
        .NoFactory()
        .Field("BlockCamera", &TutorialStep::BlockCamera)
        .Field("enableInventoryButton", &TutorialStep::enableInventoryButton)
        .Field("enableBackButton", &TutorialStep::enableBackButton)
        .Field("TutorialText", &TutorialStep::TutorialText)
        .Field("tutorialPanelAnchoredPosition", &TutorialStep::tutorialPanelAnchoredPosition)
        .Field("CharacterMood", &TutorialStep::CharacterMood)
        .Field("UseBigCharacter", &TutorialStep::UseBigCharacter)
        .Field("onStartStepEvent", &TutorialStep::onStartStepEvent)
        .Field("onEndStepEvent", &TutorialStep::onEndStepEvent)
        .Field("StepObjects", &TutorialStep::StepObjects)
        .Field("_startSound", &TutorialStep::_startSound)
        .Field("_completeSound", &TutorialStep::_completeSound)
        .Field("_skipStep", &TutorialStep::_skipStep)
        .Method("CompleteStep", &TutorialStep::CompleteStep)
        .Method("SetSkipStep", &TutorialStep::SetSkipStep);
}

}  // namespace game
