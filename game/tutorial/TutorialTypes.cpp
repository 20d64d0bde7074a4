/*
 * Gathers the type registration of the tutorial presenters and step kinds in one call.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/tutorial/CameraSteps.h"
#include "game/tutorial/ClickSteps.h"
#include "game/tutorial/InventorySteps.h"
#include "game/tutorial/PuzzleSteps.h"
#include "game/tutorial/ShowTextComponent.h"
#include "game/tutorial/SimpleSteps.h"
#include "game/tutorial/UITutorialFingers.h"
#include "game/tutorial/UITutorialText.h"

namespace game::tutorial {

// A new step kind needs its own line here as well as a RegisterType. The bases TutorialStep,
// UIElement and engine::Component are named by these types but not registered here.
void RegisterTypes() {
    UITutorialFingers::RegisterType();
    UITutorialText::RegisterType();
    ShowTextComponent::RegisterType();
    TutorialStepEmpty::RegisterType();
    // Comes before TutorialStepFocusCamera, which names the dialogue step as its base; keep a base
    // ahead of the kinds derived from it.
    TutorialStepDialog::RegisterType();
    TutorialStepFocusCamera::RegisterType();
    TutorialStepBack::RegisterType();
    TutorialStepCloseItemSprite::RegisterType();
    TutorialStepHintButton::RegisterType();
    TutorialStepUseHint::RegisterType();
    TutorialStepPinchZoomOut::RegisterType();
    TutorialStepWait::RegisterType();
    TutorialStepWaitPuzzle::RegisterType();
    TutorialStepZoom::RegisterType();
    TutorialStepCameraMovement::RegisterType();
    TutorialStepLever::RegisterType();
    TutorialStepConstantClick::RegisterType();
    TutorialStepObjectClick::RegisterType();
    TutorialStepSwitchInventory::RegisterType();
    TutorialStepClickInventory::RegisterType();
    TutorialStepCombineItem::RegisterType();
    TutorialStepUseItem::RegisterType();
    TutorialStepPuzzle::RegisterType();
}

}  // namespace game::tutorial
