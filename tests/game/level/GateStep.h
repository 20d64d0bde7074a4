#pragma once
// A tutorial step whose gates a test sets, and a tutorial made of such steps: what a running
// tutorial lets through, without any of the real step kinds.
#include "engine/core/GameObject.h"
#include "game/level/Tutorial.h"

#include <functional>
#include <string>

class GateStep : public game::TutorialStep {
public:
    const char* TypeName() const override { return "GateStep"; }

    std::function<bool(const game::Clickable*)> click;
    std::function<bool(const game::Swipeable*)> swipe;
    std::function<bool(const game::DragItemTarget*)> useItem;
    std::function<bool(const Puzzles::Common::BasePuzzleItem*)> puzzleItem;
    int started = 0, ended = 0, backPresses = 0, hintPresses = 0;

    void StartStep() override {
        TutorialStep::StartStep();
        ++started;
    }
    bool CanClick(const game::Clickable* c) const override { return click && click(c); }
    bool CanSwipe(const game::Swipeable* s) const override { return swipe && swipe(s); }
    bool CanUseItem(const game::DragItemTarget* t) const override { return useItem && useItem(t); }
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* i) const override {
        return puzzleItem && puzzleItem(i);
    }
    void OnBackButtonClick() override { ++backPresses; }
    void OnHintButtonClick() override { ++hintPresses; }

protected:
    void OnEndStep() override { ++ended; }
};

/// A tutorial of kind T named name with `steps` steps of kind Step as children (collected at once).
template <typename T = game::Tutorial, typename Step = GateStep>
T* MakeGateTutorial(const std::string& name, int steps = 1) {
    auto* root = engine::GameObject::Create(name);
    for (int i = 0; i < steps; ++i) {
        auto* child = engine::GameObject::Create(name + "/step" + std::to_string(i));
        child->transform()->SetParent(root->transform(), false);
        child->AddComponent<Step>();
    }
    return root->AddComponent<T>();
}

/// The step at index of a tutorial made by MakeGateTutorial.
inline GateStep* GateAt(game::Tutorial* tutorial, int index) {
    GateStep* step = nullptr;
    tutorial->TryGetStep(step, index);
    return step;
}
