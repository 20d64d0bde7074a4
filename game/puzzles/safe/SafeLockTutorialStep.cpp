/*
 * Teaches the safe by circling a hand round the dial in the direction of the next number.
 * StartStep waits for the safe to come into play if it has to, Begin ties the lesson to it, and
 * StartLater measures the dial on screen and shows the first circle. From then on dial changes
 * reach NextEntry and wrong numbers reach OnPuzzleFail, and both draw through ShowCircle. Progress
 * is read from the safe's own entry; the step itself remembers just the last direction and which
 * circle is up.
 */
#include "game/puzzles/safe/SafeLockTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/safe/SafeLockPuzzle.h"
#include "game/tutorial/UITutorialFingers.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

namespace game {

using namespace TutorialSteps;

void TutorialStepSafeLockMinigame::StartStep() {
    TutorialStep::StartStep();
    _started = false;
    _currentStep = -1;
    _lastDir = -1;
    auto* activator = _safeLock.Get();
    // A lesson that follows the tap opening the safe starts before the safe is in play (it opens
    // once the camera has arrived): it begins when the safe does.
    if (activator && !activator->IsFinished() && !activator->PuzzleInstance()) {
        _opened.Listen(activator, activator->OnStart, this, [this] { Begin(); });
        return;
    }
    Begin();
}

void TutorialStepSafeLockMinigame::Begin() {
    auto* activator = _safeLock.Get();
    auto* safe = activator ? dynamic_cast<SafeLockPuzzle*>(activator->PuzzleInstance()) : nullptr;
    // A lesson that cannot be taught completes itself, so the tutorial is not left waiting on it.
    if (!safe || !safe->Knob()) {
        engine::Log::Warning("Tutorial step {}: _safeLock: no playable safe to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    // A safe already open would give the lesson nothing to wait for, so the step ends at once.
    if (activator->IsFinished() || safe->State() == Puzzles::Common::PuzzleState::Completed) {
        CompleteStep();
        return;
    }
    _safeLockPuzzle.Reset(safe);
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    _validCombination = safe->ValidSequence();
    // The safe has a single `onFail` slot and the function put there holds this step, so OnEndStep
    // has to empty it.
    safe->onFail = [this] { OnPuzzleFail(); };
    _startRoutine = engine::StartRoutine(this, StartLater());
}

engine::Routine TutorialStepSafeLockMinigame::StartLater() {
    co_await engine::WaitForSeconds(kStartDelay);
    auto* safe = _safeLockPuzzle.Get();
    // The safe is looked up again because it may have gone during the delay.
    if (!safe || !safe->Knob()) co_return;
    const engine::Transform* knob = safe->Knob()->transform();
    _screenKnobCenter = ScreenPositionOf(knob);
    // Projects a point `_handRadius` above the dial and takes its distance from the centre in
    // screen x and y: a centre at (400, 300) and a point at (400, 360) give a radius of 60. This
    // is measured once, so the circle does not follow a later camera move.
    const engine::Vector3 above = ScreenPositionOf(knob->Position() + knob->Up() * _handRadius);
    _radius = glm::length(engine::Vector2(above.x, above.y) - engine::Vector2(_screenKnobCenter.x, _screenKnobCenter.y));
    // Set before NextEntry, which returns at once while it is false. It also lets the dial be
    // touched, so no number is entered before the first circle shows.
    _started = true;
    NextEntry(false);
    _knobChanged = safe->Knob()->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { NextEntry(true); });
    co_await engine::WaitForSeconds(kTextSeconds);
    // Clears the lesson's text three seconds after Begin: the one-second start delay plus these
    // two.
    if (auto& hud = Puzzles::Common::PuzzleHud(); hud.changeText) hud.changeText("", CharacterMood::Normal, false, engine::Vector2(0.0f));
}

void TutorialStepSafeLockMinigame::NextEntry(bool fromKnob) {
    auto* safe = _safeLockPuzzle.Get();
    if (!_started || !safe) return;
    // The count of numbers entered is the index of the one to dial next, so it picks that number's
    // direction.
    const size_t n = safe->CurrentSequence().size();
    if (n >= _validCombination.size() || n >= _directionArray.size()) return;
    // The circle stays while the way round does: the hand shows a turn, not each number.
    if (fromKnob && _directionArray[n] == _lastDir) return;
    ShowCircle(n);
}

// The safe raises this after emptying its entry, so `n` is 0 and the first circle returns. That
// leaves `_lastDir` at the first direction, so a NextEntry for the same turn of the dial draws
// nothing more.
void TutorialStepSafeLockMinigame::OnPuzzleFail() {
    _currentStep = -1;
    auto* safe = _safeLockPuzzle.Get();
    if (!_started || !safe) return;
    const size_t n = safe->CurrentSequence().size();
    if (n < _directionArray.size()) ShowCircle(n);
}

void TutorialStepSafeLockMinigame::ShowCircle(size_t entry) {
    _lastDir = _directionArray[entry];
    // Circles are counted by runs of one direction, not by entries: with directions 1, 1, 0 the
    // first two entries share `_sets[0]` and the third uses `_sets[1]`.
    _currentStep += 1;
    if (_currentStep < 0 || _currentStep >= static_cast<int>(_sets.size())) return;
    const CircleRotationSet& set = _sets[static_cast<size_t>(_currentStep)];
    if (auto* f = Fingers()) {
        f->SetArrowAnimated(false);
        f->SetArrowStatic(true);
        f->SetArrowStaticAnimateArc(_screenKnobCenter, _radius, set.duration, set.angleOffset, set.rotAngle, _lastDir != 0);
    }
}

bool TutorialStepSafeLockMinigame::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    auto* safe = _safeLockPuzzle.Get();
    return _started && safe && item && item == safe->Knob();
}

void TutorialStepSafeLockMinigame::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (!_safeLock) out.push_back({gameObject(), "TutorialStepSafeLockMinigame._safeLock", "names no PuzzleActivator: the lesson would be skipped"});
    // One circle per run of entries turned the same way.
    size_t circles = _directionArray.empty() ? 0 : 1;
    // Each change of direction starts another circle: 1, 1, 0, 1 needs three, and an empty array
    // none.
    for (size_t i = 1; i < _directionArray.size(); ++i)
        if (_directionArray[i] != _directionArray[i - 1]) ++circles;
    if (_sets.size() < circles)
        out.push_back({gameObject(), "TutorialStepSafeLockMinigame._sets",
                       fmt::format("holds {} circles, but _directionArray changes direction for {}: later turns would show no hand", _sets.size(), circles)});
}

// Also runs for a lesson that never got past waiting, hence the checks for what may not be set.
// `onFail` is emptied before the reference to the safe is dropped, as that reference is the way to
// reach it.
void TutorialStepSafeLockMinigame::OnEndStep() {
    _opened.Reset();
    engine::StopRoutine(_startRoutine);
    if (auto* safe = _safeLockPuzzle.Get()) safe->onFail = nullptr;
    _safeLockPuzzle.Reset();
    _completed.Reset();
    _knobChanged.Reset();
    _started = false;
    HideHands();
}

void TutorialStepSafeLockMinigame::RegisterType() {
    engine::meta::Struct<CircleRotationSet>("CircleRotationSet")
        .Field("angleOffset", &CircleRotationSet::angleOffset)
        .Field("rotAngle", &CircleRotationSet::rotAngle)
        .Field("duration", &CircleRotationSet::duration);
    engine::meta::Class<TutorialStepSafeLockMinigame>("TutorialStepSafeLockMinigame")
        .Base<TutorialStep>()
        .Field("_safeLock", &TutorialStepSafeLockMinigame::_safeLock)
        .Field("_directionArray", &TutorialStepSafeLockMinigame::_directionArray)
        .Field("_sets", &TutorialStepSafeLockMinigame::_sets)
        .Field("_handRadius", &TutorialStepSafeLockMinigame::_handRadius);
}

}  // namespace game
