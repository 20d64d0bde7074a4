/*
 * Points the tutorial hand at one remote button and completes when that button is pressed. While
 * the step runs, Update keeps the hand on the button and the two click tests let through that
 * button alone, as a piece or through its Clickable.
 */
#include "game/puzzles/sequence/RemoteTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/level/Clickable.h"
#include "game/puzzles/sequence/RemotePuzzle.h"
#include "game/tutorial/StepSupport.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game {

using namespace TutorialSteps;

void TutorialStepRemotePuzzleItemClick::StartStep() {
    TutorialStep::StartStep();
    auto* item = Item.Get();
    if (!item) {
        engine::Log::Warning("Tutorial step {}: Item: no remote button to press, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    PointHandAt(ScreenPositionOf(item->transform()), 0.0f);
    // Both ways of pressing the button raise OnClick, so one subscription covers them.
    _clicked = item->OnClick.Subscribe(this, [this] { CompleteStep(); });
}

void TutorialStepRemotePuzzleItemClick::Update() {
    if (auto* item = Item.Get())
        if (auto* f = Fingers()) {
            // Worked out again on every update, so the hand stays on the button when it or the
            // camera moves.
            const engine::Vector3 p = ScreenPositionOf(item->transform());
            f->SetArrowAnimatedPosition({p.x, p.y}, 0.0f);
        }
}

bool TutorialStepRemotePuzzleItemClick::CanClick(const Clickable* clickable) const {
    // A button pressed through its Clickable: that Clickable, and no other, may be tapped.
    auto* item = Item.Get();
    return item && clickable && clickable->gameObject() == item->gameObject();
}

bool TutorialStepRemotePuzzleItemClick::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    // The null test matters: with Item unset, a null piece would otherwise match it.
    return item && item == Item.Get();
}

void TutorialStepRemotePuzzleItemClick::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (!Item) out.push_back({gameObject(), "TutorialStepRemotePuzzleItemClick.Item", "names no RemotePuzzleItem: the step would be skipped"});
}

void TutorialStepRemotePuzzleItemClick::OnEndStep() {
    // Dropped with the step, so a later press cannot complete it again.
    _clicked.Reset();
    HideHands();
}

void TutorialStepRemotePuzzleItemClick::RegisterType() {
    engine::meta::Class<TutorialStepRemotePuzzleItemClick>("TutorialStepRemotePuzzleItemClick")
        .Base<TutorialStep>()
        .Field("Item", &TutorialStepRemotePuzzleItemClick::Item);
}

}  // namespace game
