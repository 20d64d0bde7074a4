#pragma once
// The hex triangles' lesson: the hand taps, one after another, the triangles that differ from the
// pattern (a hidden one where it must show, a shown one where it must not), always on the tap that
// flips that triangle now, so it leads to the pattern from wherever the player left the hexagon.
// Every other tap stays blocked; the hexagon's win ends it.
#include "engine/core/Ref.h"
#include "game/tutorial/ClickSteps.h"

namespace game {

class Hex9Puzzle;

class TutorialStepHex9 : public TutorialStepConstantClick {
public:
    const char* TypeName() const override { return "TutorialStepHex9"; }
    static void RegisterType();
    void StartStep() override;

    engine::Ref<Hex9Puzzle> _hex9Puzzle;

protected:
    void Update() override;
    void OnEndStep() override;

private:
    void Retarget();

    TutorialSteps::SceneListener _solved;
};

}  // namespace game
