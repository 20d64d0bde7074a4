/*
 * Runs tutorial steps that typically have three parts: StartStep runs the base start and sets up
 * the HUD, the hand or a subscription, a trigger calls CompleteStep, and OnEndStep takes the setup
 * back. The trigger is a tap, a HUD button, another object's event or a condition polled in
 * Update. Subscriptions are held in members and reset in OnEndStep, so a step that has ended no
 * longer reacts to them.
 */
#include "game/tutorial/SimpleSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/inventory/UISpriteItem.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/menus/HUD.h"
#include "game/persistence/PrefKeys.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/tutorial/StepSupport.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game {

using namespace TutorialSteps;

namespace {
void ButtonClick() {
    if (auto* sm = SoundManager::Instance()) sm->PlayButtonClick();
}
void EndFocus() {
    if (auto* level = Level::Instance()) level->EndFocus();
}
}  // namespace

// ---- dialogue and focus ----

void TutorialStepDialog::StartStep() {
    TutorialStep::StartStep();
    ShowTapToContinue(true);
    if (auto* input = InputManager::Instance())
        _tap = input->OnClick.Subscribe(this, [this](engine::Vector2) { Continue(); });
}

// Shared by the tap and the back button, so both give the same sound and the same ending.
void TutorialStepDialog::Continue() {
    ButtonClick();
    CompleteStep();
}

void TutorialStepDialog::OnEndStep() {
    _tap.Reset();
    ShowTapToContinue(false);
}

// The camera is moved before the dialogue start, which shows the tap labels and begins to listen
// for taps. With no target the camera stays as it is and the step is a plain dialogue.
void TutorialStepFocusCamera::StartStep() {
    if (auto* target = Target.Get()) {
        if (auto* level = Level::Instance()) {
            // Any focus still held is left first, so the new one does not start on top of it.
            level->EndFocus();
            level->Focus(target);
        }
    }
    TutorialStepDialog::StartStep();
}

void TutorialStepFocusCamera::OnEndStep() {
    TutorialStepDialog::OnEndStep();
    // With endFocus false the camera stays on the target after the step, for whatever comes next.
    if (endFocus) EndFocus();
}

// ---- buttons ----

void TutorialStepBack::StartStep() {
    TutorialStep::StartStep();
    if (auto* hud = Hud()) {
        hud->EnableBackButton();
        PointHandAt(hud->BackButtonPosition(), 15.0f);
    }
}

void TutorialStepBack::OnEndStep() {
    HideHands();
    EndFocus();
}

void TutorialStepCloseItemSprite::StartStep() {
    TutorialStep::StartStep();
    auto* sprite = UISpriteItem::Current();
    // With no close-up open there is no OnHide to wait for, so the step completes at once instead
    // of hanging.
    if (!sprite) {
        CompleteStep();
        return;
    }
    PointHandAt(sprite->transform()->Position(), 0.0f);
    _hidden = sprite->OnHide.Subscribe(this, [this] { CompleteStep(); });
}

// Passes the press on as a click on the close-up. The step is not completed here: that happens
// through OnHide, so a close-up hidden in another way ends it too.
void TutorialStepCloseItemSprite::OnBackButtonClick() {
    engine::ui::PointerEventData click;
    if (auto* sprite = UISpriteItem::Current()) sprite->OnPointerClick(click);
}

void TutorialStepCloseItemSprite::OnEndStep() {
    _hidden.Reset();
    HideHands();
}

void TutorialStepHintButton::StartStep() {
    TutorialStep::StartStep();
    if (auto* hud = Hud()) {
        hud->EnableHintButton();
        PointHandAt(hud->HintButtonPosition(), 0.0f);
    }
}

// Takes the hint button away again, unlike TutorialStepUseHint, which leaves it enabled.
void TutorialStepHintButton::OnEndStep() {
    HideHands();
    if (auto* hud = Hud()) hud->DisableHintButton();
}

void TutorialStepUseHint::StartStep() {
    TutorialStep::StartStep();
    if (auto* hud = Hud()) {
        hud->EnableHintButton();
        PointHandAt(hud->HintButtonPosition(), 15.0f);
    }
}

void TutorialStepUseHint::OnEndStep() {
    HideHands();
    // Written in OnEndStep and not in OnHintButtonClick, so the flag is set even when the step
    // ends without a press.
    engine::PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 1);
    EndFocus();
}

// ---- camera and waits ----

void TutorialStepPinchZoomOut::StartStep() {
    TutorialStep::StartStep();
    if (auto* f = Fingers()) f->SetPinchOut(true);
}

void TutorialStepPinchZoomOut::Update() {
    auto* level = Level::Instance();
    // Checked each frame, as no event is used here. A level that is gone counts as unfocused, so
    // the step cannot wait forever on it; a camera that is not focused at the start completes it
    // on the first update.
    if (!level || !level->IsFocused()) CompleteStep();
}

void TutorialStepPinchZoomOut::OnEndStep() {
    if (auto* f = Fingers()) f->SetPinchOut(false);
}

void TutorialStepWait::StartStep() {
    auto* director = _playableDirector.Get();
    if (director && !director->IsPlaying()) {
        // Set before the base start so that it is already in place while that runs; OnEndStep
        // clears it for the next run.
        _skipStep = true;
        TutorialStep::StartStep();
        CompleteStep();
        return;
    }
    TutorialStep::StartStep();
    // Subscribed only after the check above, so a timeline that is already stopped is never waited
    // for. With no director nothing is subscribed and the step stays open.
    if (director) _stopped = director->Stopped.Subscribe(this, [this](engine::PlayableDirector*) { CompleteStep(); });
}

void TutorialStepWait::OnEndStep() {
    _stopped.Reset();
    _skipStep = false;
}

void TutorialStepWaitPuzzle::Update() {
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    // Tests the state and not the moment of opening, so a puzzle that is already open completes
    // the step on the first update.
    if (controller && controller->ActivePuzzle()) CompleteStep();
}

// ---- registration ----

void TutorialStepEmpty::RegisterType() {
    engine::meta::Class<TutorialStepEmpty>("TutorialStepEmpty").Base<TutorialStep>();
}
void TutorialStepDialog::RegisterType() {
    engine::meta::Class<TutorialStepDialog>("TutorialStepDialog").Base<TutorialStep>();
}
void TutorialStepFocusCamera::RegisterType() {
    // The registered base is the dialogue step, matching the C++ base, and not TutorialStep as for
    // the other kinds here.
    engine::meta::Class<TutorialStepFocusCamera>("TutorialStepFocusCamera")
        .Base<TutorialStepDialog>()
        .Field("Target", &TutorialStepFocusCamera::Target)
        .Field("endFocus", &TutorialStepFocusCamera::endFocus);
}
void TutorialStepBack::RegisterType() {
    engine::meta::Class<TutorialStepBack>("TutorialStepBack").Base<TutorialStep>();
}
void TutorialStepCloseItemSprite::RegisterType() {
    engine::meta::Class<TutorialStepCloseItemSprite>("TutorialStepCloseItemSprite").Base<TutorialStep>();
}
void TutorialStepHintButton::RegisterType() {
    engine::meta::Class<TutorialStepHintButton>("TutorialStepHintButton").Base<TutorialStep>();
}
void TutorialStepUseHint::RegisterType() {
    engine::meta::Class<TutorialStepUseHint>("TutorialStepUseHint").Base<TutorialStep>();
}
void TutorialStepPinchZoomOut::RegisterType() {
    engine::meta::Class<TutorialStepPinchZoomOut>("TutorialStepPinchZoomOut").Base<TutorialStep>();
}
void TutorialStepWait::RegisterType() {
    engine::meta::Class<TutorialStepWait>("TutorialStepWait")
        .Base<TutorialStep>()
        .Field("_playableDirector", &TutorialStepWait::_playableDirector);
}
void TutorialStepWaitPuzzle::RegisterType() {
    engine::meta::Class<TutorialStepWaitPuzzle>("TutorialStepWaitPuzzle").Base<TutorialStep>();
}

}  // namespace game
