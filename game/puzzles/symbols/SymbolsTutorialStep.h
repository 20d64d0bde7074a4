#pragma once
// The symbol series' lesson: two knobs played in turn. The dial is switched off for the lesson
// (no count while the player is taught) and back on at its end; the hand circles the dial, half
// a turn each pass, the way the knob to turn must go, with only that knob free. When either knob
// reaches the state the instruction asks for, the next instruction is shown; after the last the
// lesson ends and every knob is free.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <cstdint>
#include <vector>

namespace game {

class SymbolsPuzzle;

class TutorialStepHieroglyphMinigame : public TutorialStep {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kPassSeconds = 3.0f;

    const char* TypeName() const override { return "TutorialStepHieroglyphMinigame"; }
    static void RegisterType();
    void StartStep() override;
    /// The three script arrays must be as long as each other.
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    int CurrentStep() const { return _currentStep; }

    engine::Ref<Puzzles::Common::PuzzleActivator> symbolsPuzzle;
    std::vector<int32_t> FirstKnobStates;
    std::vector<int32_t> SecondKnobStates;
    std::vector<int32_t> Clockwise;  ///< per instruction: 1 clockwise, 0 the other way

protected:
    void Update() override;
    void OnEndStep() override;
    /// Sets the lesson up on the open series.
    void Begin();
    engine::Routine StartLater();
    void ShowInstruction(bool clockwise, bool lesserKnob);
    int Count() const;

    int _currentStep = 0;
    bool FirstKnobType = false;
    engine::Ref<SymbolsPuzzle> _puzzle;
    bool _started = false;
    bool _timerWasOn = false;
    engine::RoutineHandle _startRoutine;
    TutorialSteps::SceneListener _opened;  ///< the series opening, when the lesson came first
};

}  // namespace game
