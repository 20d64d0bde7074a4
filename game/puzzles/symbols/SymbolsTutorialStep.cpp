/*
 * Runs a lesson from three parallel arrays, one entry of each per instruction. StartStep calls
 * Begin at once or leaves that to the activator's start event; Begin checks and stores the puzzle,
 * and StartLater shows the first instruction after a delay. From then on Update compares the knobs
 * with the current entry and moves on through ShowInstruction until the list runs out. _puzzle and
 * _started gate that polling, and OnEndStep clears both after giving back the knobs and the timer.
 */
#include "game/puzzles/symbols/SymbolsTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/symbols/SymbolsPuzzle.h"
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"
#include "game/tutorial/StepSupport.h"
#include "game/tutorial/UITutorialFingers.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using namespace TutorialSteps;

// The shortest array sets the length, so an index below Count() is valid in all three: sizes 4, 4
// and 3 give three instructions.
int TutorialStepHieroglyphMinigame::Count() const {
    return static_cast<int>(std::min({FirstKnobStates.size(), SecondKnobStates.size(), Clockwise.size()}));
}

void TutorialStepHieroglyphMinigame::StartStep() {
    TutorialStep::StartStep();
    FirstKnobType = false;
    _currentStep = 0;
    _started = false;
    auto* activator = symbolsPuzzle.Get();
    // A series solved earlier has nothing left to teach, so the step completes without touching
    // knobs or timer.
    if (activator && activator->IsFinished()) {
        CompleteStep();
        return;
    }
    // A lesson that follows the tap opening the series starts before the overlay is up (it opens
    // once the camera has arrived): it begins when the series does.
    if (activator && !activator->PuzzleInstance()) {
        _opened.Listen(activator, activator->OnStart, this, [this] { Begin(); });
        return;
    }
    Begin();
}

void TutorialStepHieroglyphMinigame::Begin() {
    auto* activator = symbolsPuzzle.Get();
    auto* puzzle = activator ? dynamic_cast<SymbolsPuzzle*>(activator->PuzzleInstance()) : nullptr;
    // Later code reads knobs[0], knobs[1], Targets().front() and Clockwise[0] without checking
    // sizes, so this test has to come before any of them.
    if (!puzzle || puzzle->Knobs().size() < 2 || puzzle->Targets().empty() || Count() == 0) {
        engine::Log::Warning("Tutorial step {}: symbolsPuzzle: no series of two knobs to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    _puzzle.Reset(puzzle);
    // No count while the player is taught; the dial comes back on when the lesson ends.
    if (auto* timer = puzzle->Timer()) {
        // The earlier state is kept so that the end of the lesson does not switch on a timer that
        // was already off.
        _timerWasOn = timer->Enabled();
        timer->SetEnabled(false);
    }
    _startRoutine = engine::StartRoutine(this, StartLater());
}

engine::Routine TutorialStepHieroglyphMinigame::StartLater() {
    co_await engine::WaitForSeconds(kStartDelay);
    // Update ignores the knobs until this is set, so nothing can be counted as done during the
    // delay.
    _started = true;
    ShowInstruction(Clockwise[0] != 0, FirstKnobType);
}

void TutorialStepHieroglyphMinigame::ShowInstruction(bool clockwise, bool lesserKnob) {
    auto* puzzle = _puzzle.Get();
    if (!puzzle || _currentStep >= Count()) return;
    const auto& knobs = puzzle->Knobs();
    if (knobs[0]) knobs[0]->SetLocked(lesserKnob);
    if (knobs[1]) knobs[1]->SetLocked(!lesserKnob);
    const engine::Transform* dial = puzzle->Timer() ? puzzle->Timer()->transform() : puzzle->transform();
    const engine::Vector3 centre = dial->Position();
    const auto* first = puzzle->Targets().front().Get();
    // The arc's radius follows the layout: with the first target 300 units from the centre, it is
    // 200 for the first knob and 120 for the second.
    const float distance = first ? glm::length(first->transform()->Position() - centre) : 100.0f;
    if (auto* f = Fingers()) {
        f->SetArrowStatic(true);
        f->SetArrowStaticAnimateArc(centre, distance / (lesserKnob ? 2.5f : 1.5f), kPassSeconds, 0.0f, 180.0f, clockwise);
    }
    // Flipped after use, so the knobs alternate: the first instruction frees knobs[0], the second
    // knobs[1].
    FirstKnobType = !FirstKnobType;
}

void TutorialStepHieroglyphMinigame::Update() {
    auto* puzzle = _puzzle.Get();
    if (!_started || !puzzle) return;
    const int count = Count();
    if (_currentStep >= count) return;
    const auto& knobs = puzzle->Knobs();
    const auto k = static_cast<size_t>(_currentStep);
    // Each knob is compared with its own array at the same index, and a missing knob never
    // matches. One frame passes at most one instruction.
    const bool done = (knobs[0] && knobs[0]->State() == FirstKnobStates[k]) || (knobs[1] && knobs[1]->State() == SecondKnobStates[k]);
    if (!done) return;
    ++_currentStep;
    if (_currentStep >= count) {
        CompleteStep();
        return;
    }
    // The instruction that follows turns the way its own entry says.
    ShowInstruction(Clockwise[static_cast<size_t>(_currentStep)] != 0, FirstKnobType);
}

void TutorialStepHieroglyphMinigame::OnEndStep() {
    _opened.Reset();
    // A step ended during the delay must not have the routine set _started and lock a knob
    // afterwards.
    engine::StopRoutine(_startRoutine);
    HideHands();
    // Empty when Begin never got as far as storing a puzzle; no lock or timer was changed then.
    if (auto* puzzle = _puzzle.Get()) {
        for (auto& knob : puzzle->Knobs())
            if (knob) knob->SetLocked(false);
        if (auto* timer = puzzle->Timer(); timer && _timerWasOn) timer->SetEnabled(true);
    }
    _puzzle.Reset();
    _started = false;
}

void TutorialStepHieroglyphMinigame::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // A mismatch is only reported here; in play Count() drops the surplus entries.
    if (FirstKnobStates.size() != SecondKnobStates.size() || FirstKnobStates.size() != Clockwise.size())
        out.push_back({gameObject(), "TutorialStepHieroglyphMinigame.Clockwise",
                       fmt::format("FirstKnobStates, SecondKnobStates and Clockwise hold {}, {} and {} entries: one each per instruction",
                                   FirstKnobStates.size(), SecondKnobStates.size(), Clockwise.size())});
}

void TutorialStepHieroglyphMinigame::RegisterType() {
    engine::meta::Class<TutorialStepHieroglyphMinigame>("TutorialStepHieroglyphMinigame")
        .Base<TutorialStep>()
        .Field("symbolsPuzzle", &TutorialStepHieroglyphMinigame::symbolsPuzzle)
        .Field("FirstKnobStates", &TutorialStepHieroglyphMinigame::FirstKnobStates)
        .Field("SecondKnobStates", &TutorialStepHieroglyphMinigame::SecondKnobStates)
        .Field("Clockwise", &TutorialStepHieroglyphMinigame::Clockwise);
}

}  // namespace game
