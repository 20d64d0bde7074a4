/*
 * Plays a puzzle's hints back as a chain of moves. StartStep in the base finds the puzzle or waits
 * for it to open, OnPuzzleStart gathers the hint lists, and a routine calls ShowHint after an
 * optional delay. In most kinds ShowHint takes the next hint, freezes the other pieces, points the
 * hand and listens through _moveDone, whose callback leads back to ShowHint. The line kind instead
 * shows its whole list at once. Solving the puzzle ends the step through _completed at any point
 * in the chain, and OnEndStep lifts the freeze and drops the listeners.
 */
#include "game/tutorial/PuzzleSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/routine/WaitInstruction.h"
#include "engine/ui/Button.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/tutorial/UITutorialFingers.h"

#include <cmath>

namespace game {

using namespace TutorialSteps;
using Puzzles::Common::PuzzleHint;
using Puzzles::Common::PuzzleItem;
using Puzzles::Common::PuzzlePlace;
using Puzzles::Common::PuzzleState;

namespace {
// Scales the authored speed of the drag and place steps: the default of 100 makes the hand move at
// 280.
constexpr float kHandSpeedScale = 2.8f;

// Gives the angle of a measured from b in degrees, counterclockwise positive, between -180 and
// 180. With b = (1, 0, 0), a = (0, 1, 0) has a cross product with z = -1 and gives 90, while a =
// (0, -1, 0) has z = 1 and gives -90. A zero-length vector has no direction and gives 0 instead of
// a division by zero.
float SignedAngleAboutZ(engine::Vector3 a, engine::Vector3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    // The clamp matters because rounding can push the quotient just past 1 for parallel vectors,
    // and acos would then return NaN.
    float angle = std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    return glm::cross(a, b).z > 0.0f ? -angle : angle;
}
}  // namespace

// ---- the playback base ----

void TutorialStepPuzzle::StartStep() {
    TutorialStep::StartStep();
    auto* activator = _puzzleActivator.Get();
    if (!activator) {
        engine::Log::Warning("Tutorial step {}: no puzzle activator, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    // Kept for the whole step, so solving the puzzle completes it even when the player leaves the
    // hinted order.
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    _puzzle = activator->PuzzleInstance();
    // The order of the cases counts: a finished puzzle completes the step even if it is still on
    // screen, an open one starts the playback now, and a closed one is waited for only with
    // _waitForPuzzle set.
    if (activator->IsFinished()) {
        CompleteStep();
    } else if (_puzzle && _puzzle->gameObject()->ActiveInHierarchy()) {
        OnPuzzleStart();
    } else if (_waitForPuzzle) {
        _opened.Listen(activator, activator->OnStart, this, [this] { OnPuzzleStart(); });
    } else {
        CompleteStep();
    }
}

void TutorialStepPuzzle::OnPuzzleStart() {
    auto* activator = _puzzleActivator.Get();
    // Read again because the instance may not have existed when StartStep looked, if the puzzle
    // was opened later.
    _puzzle = activator ? activator->PuzzleInstance() : nullptr;
    if (!_puzzle || _puzzle->State() == PuzzleState::Completed) {
        CompleteStep();
        return;
    }
    _hintManagers.clear();
    for (auto* manager : _puzzle->gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>()) {
        // Rewinds the list, so a replayed step starts from its first move again.
        manager->ResetHints();
        _hintManagers.emplace_back(manager);
    }
    _currHint.Reset();
    _uIPuzzle = _puzzle->CanvasPuzzle();
    // Only a warning: without a list TakeNextHint gives null, which completes the step if
    // _forceComplete is set and otherwise leaves it waiting for the puzzle to be solved.
    if (!Manager()) engine::Log::Warning("Tutorial step {}: the puzzle has no hint list {}", gameObject()->Path(), _hintIndex);
    engine::StartRoutine(this, ShowFirstHintLater());
}

engine::Routine TutorialStepPuzzle::ShowFirstHintLater() {
    if (_waitBeforeStart > 0.0f) co_await engine::WaitForSeconds(_waitBeforeStart);
    ShowHint();
}

// Null for an index outside the lists, such as 2 when the puzzle has two, and also when the
// manager itself has gone.
Puzzles::Common::PuzzleHintManager* TutorialStepPuzzle::Manager() const {
    if (_hintIndex < 0 || _hintIndex >= static_cast<int>(_hintManagers.size())) return nullptr;
    return _hintManagers[_hintIndex].Get();
}

// Moves the list on by one with each call, so callers must not use it just to look. The listener
// for the previous move is dropped first, or a late event from that piece would skip the new hint.
// On null the step may already have been completed, so callers should return without touching the
// hand.
PuzzleHint* TutorialStepPuzzle::TakeNextHint() {
    _moveDone.Reset();
    auto* manager = Manager();
    PuzzleHint* hint = manager ? manager->NextHint() : nullptr;
    _currHint.Reset(hint);
    if (!hint) {
        HideHands();
        if (_forceComplete) CompleteStep();
    }
    return hint;
}

// Tries three sources in order: the position itself for a canvas puzzle, the main camera's
// projection for a 3D one, and ScreenPositionOf when there is no main camera. The projected depth
// is dropped, since the hand moves in a plane.
engine::Vector3 TutorialStepPuzzle::HandPosition(const engine::Transform* t) const {
    if (!t) return engine::Vector3(0.0f);
    if (_uIPuzzle) return t->Position();
    auto* camera = engine::Camera::main();
    if (!camera) return ScreenPositionOf(t);
    engine::Vector3 s = camera->WorldToScreenPoint(t->Position());
    return {s.x, s.y, 0.0f};
}

engine::Vector3 TutorialStepPuzzle::PivotOf(PuzzleItem* item) const {
    if (!item) return engine::Vector3(0.0f);
    // An authored hintPivot wins over the piece's own origin, which need not be where a finger
    // should go.
    return HandPosition(item->hintPivot ? item->hintPivot.Get() : item->transform());
}

engine::Vector3 TutorialStepPuzzle::PivotOf(PuzzlePlace* place) const {
    if (!place) return engine::Vector3(0.0f);
    return HandPosition(place->hintPivot ? place->hintPivot.Get() : place->transform());
}

void TutorialStepPuzzle::FreezeAllBut(PuzzleItem* item) {
    if (_puzzle) _puzzle->SetHintInputBlock(true, item);
}

void TutorialStepPuzzle::OnEndStep() {
    _completed.Reset();
    _opened.Reset();
    _moveDone.Reset();
    // Stops a pending first hint, sweep or settling wait, which would otherwise bring the hand
    // back after the step has ended.
    engine::StopAllRoutines(this);
    HideHands();
    // _puzzle is a plain pointer and may outlive its object. It is used only if the activator
    // still reports the same instance; otherwise the blocks are left alone, as that puzzle is no
    // longer the current one.
    if (auto* activator = _puzzleActivator.Get(); activator && activator->PuzzleInstance() == _puzzle && _puzzle) {
        _puzzle->SetHintInputBlock(false, nullptr);
        _puzzle->SetPlaceHintInputBlock(false, nullptr);
    }
    for (auto& manager : _hintManagers)
        if (auto* m = manager.Get()) m->DisableHints();
    _hintManagers.clear();
    _puzzle = nullptr;
}

// ---- tap a button ----

void TutorialStepPuzzleClick::ShowHint() {
    PuzzleHint* hint = TakeNextHint();
    if (!hint) return;
    PuzzleItem* target = hint->target.Get();
    auto* button = target ? target->GetComponent<engine::ui::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("Tutorial step {}: hint {} names no button", gameObject()->Path(), hint->gameObject()->Name());
        // A hint that cannot be shown is passed over by calling ShowHint again. Each call takes
        // another hint, so this ends with the list.
        ShowHint();
        return;
    }
    PointHandAt(HandPosition(button->transform()), 0.0f);
    FreezeAllBut(target);
    _moveDone.Listen(button, button->OnClick, this, [this] { ShowHint(); });
}

// ---- tap a piece until it is placed ----

void TutorialStepPuzzleConstClick::ShowHint() {
    PuzzleHint* hint = nullptr;
    do {
        hint = TakeNextHint();
    } while (hint && hint->target && hint->target->isPlaced);
    _target.Reset(hint ? hint->target.Get() : nullptr);
    auto* target = _target.Get();
    if (!target) return;
    PointHandAt(PivotOf(target), 0.0f);
    FreezeAllBut(target);
    _moveDone.Listen(target, target->onPlaced, this, [this] { ShowHint(); });
}

void TutorialStepPuzzleConstClick::Update() {
    auto* target = _target.Get();
    // On a canvas the position set by ShowHint is enough; a 3D piece's screen point changes as the
    // piece or the camera moves.
    if (!target || _uIPuzzle) return;
    if (auto* f = Fingers()) {
        engine::Vector3 p = PivotOf(target);
        f->SetArrowAnimatedPosition({p.x, p.y}, 0.0f);
    }
}

// ---- drag into a volume ----

void TutorialStepPuzzleDrag::StartStep() {
    // Set before the base StartStep, which can start the routine that leads to ShowHint, where the
    // speed is read.
    _currSpeed = _speed * kHandSpeedScale;
    TutorialStepPuzzle::StartStep();
}

void TutorialStepPuzzleDrag::ShowHint() {
    PuzzleHint* hint = TakeNextHint();
    if (!hint) return;
    auto* drag = dynamic_cast<Puzzles::Common::PuzzleDragHint*>(hint);
    PuzzleItem* target = hint->target.Get();
    if (!drag || !target) {
        engine::Log::Warning("Tutorial step {}: hint {} is no drag hint with a target", gameObject()->Path(),
                             hint->gameObject()->Name());
        ShowHint();
        return;
    }
    _settling = false;
    _moveDone.Listen(drag, drag->OnTriggered, this, [this, piece = engine::Ref<PuzzleItem>(target)] {
        // The volume can report the same piece more than once while it moves. Only the first
        // report starts the settling routine; more would each take a hint and skip moves.
        if (_settling) return;
        _settling = true;
        engine::StartRoutine(this, NextWhenSettled(piece));
    });
    FreezeAllBut(target);
    engine::StartRoutine(this, SweepLater(PivotOf(target), HandPosition(drag->transform())));
}

// Takes the piece as a Ref held by the routine, so a piece destroyed while it is still moving ends
// the wait instead of being read.
engine::Routine TutorialStepPuzzleDrag::NextWhenSettled(engine::Ref<PuzzleItem> piece) {
    HideHands();
    while (piece.Get() && piece->IsAnimating()) co_await engine::NextFrame();
    ShowHint();
}

engine::Routine TutorialStepPuzzleDrag::SweepLater(engine::Vector3 from, engine::Vector3 to) {
    if (_fingerWaitTime > 0.0f) co_await engine::WaitForSeconds(_fingerWaitTime);
    if (auto* f = Fingers()) {
        f->SetArrowStatic(true);
        f->AnimateFromToWithConstSpeed(from, to, _currSpeed);
    }
}

// ---- place a piece ----

void TutorialStepPuzzlePlace::StartStep() {
    _currSpeed = _speed * kHandSpeedScale;
    TutorialStepPuzzle::StartStep();
}

void TutorialStepPuzzlePlace::ShowHint() {
    // Turns off the previous destination before the next hint is taken, so it does not stay lit
    // when the list has run out.
    if (auto* lit = _litPlace.Get()) lit->SetHintColor(false);
    _litPlace.Reset();
    PuzzleHint* hint = nullptr;
    do {
        hint = TakeNextHint();
    } while (hint && _skipIfPlaced && hint->target && hint->target->isPlaced);
    if (!hint) return;
    PuzzleItem* target = hint->target.Get();
    if (!target) {
        engine::Log::Warning("Tutorial step {}: hint {} has no target", gameObject()->Path(), hint->gameObject()->Name());
        ShowHint();
        return;
    }
    FreezeAllBut(target);
    auto* placeHint = dynamic_cast<Puzzles::Common::PuzzlePlaceHint*>(hint);
    // A piece that already sits in a place is picked up from that place's pivot, a loose one from
    // its own.
    engine::Vector3 from = placeHint && target->currPlace ? PivotOf(target->currPlace.Get()) : PivotOf(target);
    engine::Vector3 to = HandPosition(hint->transform());
    // The hint's own position serves as the destination unless it names a place; then that place
    // is lit, becomes the one allowed and gives the end of the sweep.
    if (auto* place = placeHint ? placeHint->place.Get() : nullptr) {
        if (_puzzle) _puzzle->SetPlaceHintInputBlock(true, place);
        place->SetHintColor(true);
        _litPlace.Reset(place);
        to = PivotOf(place);
    }
    // Attached before Point, because an override may act on the piece, as the checkers one does
    // with Click, and a placement that sets off must be heard.
    _moveDone.Listen(target, target->onPlaced, this, [this] { ShowHint(); });
    Point(target, from, to);
}

void TutorialStepPuzzlePlace::Point(PuzzleItem*, engine::Vector3 from, engine::Vector3 to) {
    if (auto* f = Fingers()) {
        f->SetArrowStatic(true);
        f->AnimateFromToWithConstSpeed(from, to, _currSpeed);
    }
}

void TutorialStepPuzzlePlace::OnEndStep() {
    // The base lifts the input blocks but knows nothing of the lit place, so it is cleared here.
    if (auto* lit = _litPlace.Get()) lit->SetHintColor(false);
    _litPlace.Reset();
    TutorialStepPuzzle::OnEndStep();
}

void TutorialStepPuzzlePlaceCheckers::Point(PuzzleItem* target, engine::Vector3, engine::Vector3 to) {
    // Selects the piece on the player's behalf, so only the tap on the destination is left to
    // teach. The start point is unused because the hand does not sweep.
    target->Click();
    PointHandAt(to, 0.0f);
}

// ---- turn around a centre ----

void TutorialStepPuzzleCircle::StartStep() {
    // Uses its own factor instead of kHandSpeedScale: the default of 100 gives 200.
    _currSpeed = _speed * 2.0f;
    TutorialStepPuzzle::StartStep();
}

void TutorialStepPuzzleCircle::ShowHint() {
    if (auto* lit = _lit.Get()) lit->SetHintColor(false);
    _lit.Reset();
    auto* manager = Manager();
    // Measured once, from the pivot of the list's first target to the centre, and kept for the
    // later moves. Zero means not measured yet, which is why OnEndStep resets it.
    if (manager && _radius == 0.0f)
        if (auto* first = manager->GetHint(0); first && first->target) {
            auto* t = first->target->hintPivot ? first->target->hintPivot.Get() : first->target->transform();
            _radius = glm::distance(t->Position(), manager->transform()->Position());
        }
    PuzzleHint* hint = nullptr;
    do {
        hint = TakeNextHint();
    } while (hint && hint->target && hint->target->isPlaced);
    if (!hint || !hint->target || !manager) return;
    PuzzleItem* target = hint->target.Get();
    target->SetHintColor(true);
    _lit.Reset(target);
    FreezeAllBut(target);
    const engine::Vector3 centre = manager->transform()->Position();
    const engine::Vector3 up = manager->transform()->Up();
    const engine::Vector3 right = transform()->Right();
    // Both ends of the arc are angles from this step's right axis. With an upright centre and that
    // axis pointing right, the start is 90, and a piece straight below the centre gives an end of
    // -90.
    const float start = SignedAngleAboutZ(up, right);
    const float end = SignedAngleAboutZ(target->transform()->Position() - centre, right);
    _moveDone.Listen(target, target->onPlaced, this, [this] { ShowHint(); });
    if (auto* f = Fingers()) {
        f->SetArrowStatic(true);
        f->AnimateArc(HandPosition(manager->transform()), _radius, _currSpeed, start, end);
    }
}

void TutorialStepPuzzleCircle::OnEndStep() {
    if (auto* lit = _lit.Get()) lit->SetHintColor(false);
    _lit.Reset();
    _radius = 0.0f;
    TutorialStepPuzzle::OnEndStep();
}

// ---- trace a line ----

void TutorialStepPuzzleLine::ShowHint() {
    // Does not go through TakeNextHint, so no hint becomes current, no piece is frozen and
    // _forceComplete has no effect. The step ends when the puzzle reports completion.
    auto* manager = Manager();
    if (!manager) return;
    std::vector<engine::Vector3> path;
    for (auto* hint : manager->gameObject()->GetComponentsInChildren<PuzzleHint>(true)) {
        PuzzleItem* target = hint->target.Get();
        // Points are sampled once, in the order the hints are found, and a hint without a target
        // adds its own position to the line.
        path.push_back(target ? PivotOf(target) : HandPosition(hint->transform()));
    }
    if (auto* f = Fingers()) {
        f->SetArrowStatic(true);
        f->SetArrowStaticAnimatePath(std::move(path), _time);
    }
}

// ---- registration ----

void TutorialStepPuzzle::RegisterType() {
    // The base has an empty ShowHint and would never point at anything, so it is registered
    // without a factory. The kinds below list only the fields they add to it.
    engine::meta::Class<TutorialStepPuzzle>("TutorialStepPuzzle")
        .Base<TutorialStep>()
        .NoFactory()
        .Field("_puzzleActivator", &TutorialStepPuzzle::_puzzleActivator)
        .Field("_forceComplete", &TutorialStepPuzzle::_forceComplete)
        .Field("_waitForPuzzle", &TutorialStepPuzzle::_waitForPuzzle)
        .Field("_waitBeforeStart", &TutorialStepPuzzle::_waitBeforeStart)
        .Field("_hintIndex", &TutorialStepPuzzle::_hintIndex);
    engine::meta::Class<TutorialStepPuzzleClick>("TutorialStepPuzzleClick").Base<TutorialStepPuzzle>();
    engine::meta::Class<TutorialStepPuzzleConstClick>("TutorialStepPuzzleConstClick").Base<TutorialStepPuzzle>();
    engine::meta::Class<TutorialStepPuzzleDrag>("TutorialStepPuzzleDrag")
        .Base<TutorialStepPuzzle>()
        .Field("_speed", &TutorialStepPuzzleDrag::_speed)
        .Field("_fingerWaitTime", &TutorialStepPuzzleDrag::_fingerWaitTime);
    engine::meta::Class<TutorialStepPuzzlePlace>("TutorialStepPuzzlePlace")
        .Base<TutorialStepPuzzle>()
        .Field("_speed", &TutorialStepPuzzlePlace::_speed)
        .Field("_skipIfPlaced", &TutorialStepPuzzlePlace::_skipIfPlaced);
    // Adds no fields of its own: it differs from the place step only in how Point shows the move.
    engine::meta::Class<TutorialStepPuzzlePlaceCheckers>("TutorialStepPuzzlePlaceCheckers")
        .Base<TutorialStepPuzzlePlace>();
    engine::meta::Class<TutorialStepPuzzleCircle>("TutorialStepPuzzleCircle")
        .Base<TutorialStepPuzzle>()
        .Field("_speed", &TutorialStepPuzzleCircle::_speed);
    engine::meta::Class<TutorialStepPuzzleLine>("TutorialStepPuzzleLine")
        .Base<TutorialStepPuzzle>()
        .Field("_time", &TutorialStepPuzzleLine::_time);
}


}  // namespace game
