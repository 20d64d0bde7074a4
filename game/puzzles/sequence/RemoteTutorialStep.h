#pragma once
// The remote's lesson: the hand follows one button on screen and the step ends when that button
// is pressed; only that button passes the tutorial gate meanwhile.
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/level/TutorialStep.h"

#include <vector>

namespace game {

class RemotePuzzleItem;

class TutorialStepRemotePuzzleItemClick : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepRemotePuzzleItemClick"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClick(const Clickable* clickable) const override;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    engine::Ref<RemotePuzzleItem> Item;

protected:
    void Update() override;
    void OnEndStep() override;

    engine::Subscription _clicked;
};

}  // namespace game
