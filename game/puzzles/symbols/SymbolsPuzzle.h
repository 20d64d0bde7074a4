#pragma once
// The symbol series against the clock: a row of two-state knobs and target symbols shown one at
// a time, each naming the state of every knob. A match turns the target green, locks the knobs
// and shows the next; from the second target on the dial counts down, and when it runs out the
// series starts again from the first target, untimed. Matching the last target wins.
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"

#include <cstdint>
#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

/// A knob: two states by default, turned by a canvas knob control; a restart turns it back.
class SymbolsPuzzleKnob : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "SymbolsPuzzleKnob"; }
    void Awake() override;
    void SetStartValues() override;

private:
    engine::Quaternion _startRot{1, 0, 0, 0};
};

/// A target symbol: the knob states it asks for, and its green (matched) and red-white (failed)
/// flashes. Showing or hiding the target shows or hides its object.
class SymbolsPuzzleTarget : public Puzzles::Common::BasePuzzleItem {
public:
    static constexpr float kTween = 0.5f;

    const char* TypeName() const override { return "SymbolsPuzzleTarget"; }
    void SetActive(bool value) override;
    void SetComplete();
    void SetFail();
    void ResetState() override;

    engine::SceneEvent<> _onComplete;
    engine::SceneEvent<> _onFail;
    engine::SceneEvent<> _onReset;
    std::vector<int32_t> ItemsState;

protected:
    void OnDestroy() override;

private:
    friend void RegisterSymbolsTypes();
    engine::ui::Image* TargetImage();
    void Colour(engine::Color c);

    engine::Ref<engine::ui::Image> _targetImage;
    engine::Sequence _sequence;
};

struct SymbolsStart {
    std::vector<SymbolsPuzzleKnob*> knobs;
    std::vector<SymbolsPuzzleTarget*> targets;
    bool broken = false;
};

class SymbolsPuzzle : public Puzzles::Common::Puzzle {
public:
    /// How often a finishing series looks whether its targets still flash.
    static constexpr float kPoll = 0.05f;

    const char* TypeName() const override { return "SymbolsPuzzle"; }
    const std::vector<engine::Ref<SymbolsPuzzleKnob>>& Knobs() const { return _knobs; }
    const std::vector<engine::Ref<SymbolsPuzzleTarget>>& Targets() const { return _targets; }
    SymbolsPuzzleTimer* Timer() const { return _timer.Get(); }
    int32_t Current() const { return _current; }
    bool Finished() const { return _finished; }
    /// Completed (or failed) and the last target's flash over.
    bool IsFinished() const { return (_state == Puzzles::Common::PuzzleState::Completed || _state == Puzzles::Common::PuzzleState::Failed) && _finished; }
    /// Whether a matched target is still being shown before the next one.
    bool TargetCompleting() const { return _runningRoutine; }

    void OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) override;
    /// The series from its first target, untimed; every knob back to its start.
    void Restart() override;

    SymbolsStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    friend void RegisterSymbolsTypes();
    void Begin();
    void HandleKnobChange();
    void TargetComplete();
    void NextTarget();
    void WaitForTarget(SymbolsPuzzleTarget* target);
    void FinishWhenStill();
    bool Matches(const SymbolsPuzzleTarget* target) const;

    std::vector<engine::Ref<SymbolsPuzzleKnob>> _knobs;
    std::vector<engine::Ref<SymbolsPuzzleTarget>> _targets;
    engine::Ref<SymbolsPuzzleTimer> _timer;
    float _timerTime = 10.0f;
    int32_t _current = 0;
    bool _finished = false;
    /// The target-complete routine runs: a matched target is flashing before the next one.
    bool _runningRoutine = false;
    SymbolsStart _start;
    std::vector<engine::Subscription> _knobChanges;
    engine::Subscription _timeOut;
    bool _restarting = false;
};

/// The types, the lesson step and the layout check, for app/RegisterTypes.cpp.
void RegisterSymbolsTypes();

}  // namespace game
