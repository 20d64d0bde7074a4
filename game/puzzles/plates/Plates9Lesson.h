#pragma once
// The rotating plates' lesson: plays a hint list back plate by plate, in the order its hints name
// them. For each plate the hand strokes round the plate, from where its mark stands now towards a
// little past its goal on the side it snaps from, at most a half turn at a time; let go short of
// the goal, the hand starts again from where the plate was left, so a finger (or the hint bot)
// following it always brings the plate home. Plates already on their goals are passed over.
#include "engine/core/Ref.h"
#include "game/tutorial/PuzzleSteps.h"

namespace game {

class Plates9Item;

class TutorialStepPlates9 : public TutorialStepPuzzle {
public:
    /// How far past its goal the hand's stroke ends, and the longest stroke.
    static constexpr float kPastGoal = 30.0f;
    static constexpr float kLongestStroke = 150.0f;

    const char* TypeName() const override { return "TutorialStepPlates9"; }
    static void RegisterType();
    void StartStep() override;

    float _speed = 100.0f;

protected:
    void ShowHint() override;
    void Update() override;
    void OnEndStep() override;

private:
    void Point();

    engine::Ref<Plates9Item> _plate;
    float _pointedYaw = 0.0f;
};

}  // namespace game
