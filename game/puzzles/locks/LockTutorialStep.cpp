/*
 * Teaches a lock by showing the player one piece at a time. StartStep either waits for the
 * activator to start or goes straight to Begin, which copies the pieces and pattern from the lock,
 * listens for its completion and starts a short delay. NextMove then picks the piece to show and
 * subscribes to it, so that each change of that piece leads back to NextMove. OnEndStep undoes
 * whatever stage was reached: listeners, delay, hand and colliders.
 */
#include "game/puzzles/locks/LockTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/level/LevelCamera.h"
#include "game/tutorial/UITutorialFingers.h"
#include "game/puzzles/locks/LockPuzzle.h"

namespace game {

using namespace TutorialSteps;
using Puzzles::Common::PuzzleItem;

void TutorialStepLockMinigame::StartStep() {
    TutorialStep::StartStep();
    _started = false;
    _current.Reset();
    auto* activator = _lockMinigame.Get();
    // A lesson that follows the tap opening the lock starts before the lock is in play (it starts
    // once the camera has arrived): it begins when the lock does.
    if (activator && !activator->IsFinished() && !activator->PuzzleInstance()) {
        _opened.Listen(activator, activator->OnStart, this, [this] { Begin(); });
        return;
    }
    // Also reached with no activator or a finished one: Begin then completes the step instead of
    // waiting for a start.
    Begin();
}

void TutorialStepLockMinigame::Begin() {
    auto* activator = _lockMinigame.Get();
    // Null for a puzzle of another kind; the figure and scarab locks derive from LockPuzzle and
    // pass.
    auto* lock = activator ? dynamic_cast<LockPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (!lock || lock->PuzzleItems().empty()) {
        engine::Log::Warning("Tutorial step {}: _lockMinigame: no playable lock to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    // Tested before listening: a lock that is already won may have raised its completion event,
    // and the step would wait for it in vain.
    if (activator->IsFinished() || lock->State() == Puzzles::Common::PuzzleState::Completed) {
        CompleteStep();
        return;
    }
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    _validItemStates = lock->ValidItemStates();
    _puzzleItems = lock->PuzzleItems();
    // The handle is kept so that OnEndStep can stop the delay; otherwise NextMove could run after
    // the step has ended and switch colliders off again.
    _startRoutine = engine::StartRoutine(this, StartLater());
}

engine::Routine TutorialStepLockMinigame::StartLater() {
    co_await engine::WaitForSeconds(kStartDelay);
    _started = true;
    NextMove();
}

void TutorialStepLockMinigame::NextMove() {
    if (auto* f = Fingers()) {
        f->SetArrowAnimated(_interactType == LockLessonGesture::Click);
        f->SetArrowStatic(_interactType != LockLessonGesture::Click);
    }
    // With pattern {1, 2, 0} and states {1, 0, 0} the second piece is shown. Turned to 1 it is
    // still wrong and is pointed at again; turned to 2 the scan passes it, finds the third piece
    // right and leaves the loop.
    for (size_t i = 0; i < _puzzleItems.size() && i < _validItemStates.size(); ++i) {
        PuzzleItem* item = _puzzleItems[i].Get();
        if (!item || item->State() == _validItemStates[i]) continue;
        // The subscription and the colliders are redone only when the piece to show is a different
        // one.
        if (item != _current.Get()) {
            _current.Reset(item);
            _currentChanged = item->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { NextMove(); });
            OnlyCollidersOf(item);
        }
        Point(item, i);
        return;
    }
    // Every piece is right: the lock's own completion ends the step.
    _currentChanged.Reset();
    // With no current piece, CanClickPuzzleItem refuses them all while the lock finishes.
    _current.Reset();
    HideHands();
}

void TutorialStepLockMinigame::Point(const PuzzleItem* item, size_t index) {
    if (_interactType == LockLessonGesture::Click) {
        PointHandAt(ScreenPositionOf(item->transform()), 0.0f);
        return;
    }
    // Offsets count only when there is one per piece: 3 offsets for 4 pieces are ignored
    // altogether.
    const engine::Vector3 offset = _offset.size() == _puzzleItems.size() ? _offset[index] : engine::Vector3(0.0f);
    auto* levelCamera = LevelCamera::Instance();
    auto* camera = levelCamera && levelCamera->GetCamera() ? levelCamera->GetCamera() : engine::Camera::main();
    const engine::Transform* view = camera ? camera->transform() : nullptr;
    engine::Vector3 dir = _interactType == LockLessonGesture::Drag ? engine::Vector3(0, 1, 0) : engine::Vector3(-1, 0, 0);
    // The camera's own axes keep the sweep upright or level on the screen even when the camera is
    // tilted; the world axes above serve when there is no camera.
    if (view) dir = _interactType == LockLessonGesture::Drag ? view->Up() : -view->Right();
    const engine::Vector3 at = item->transform()->Position() + offset;
    // At a distance of 0.5 the two points lie 1 unit apart, with the piece midway. The first is
    // the upper one for Drag and the left one for DragHorizontal.
    SweepHand(ScreenPositionOf(at + dir * _fingerDistance), ScreenPositionOf(at - dir * _fingerDistance));
}

void TutorialStepLockMinigame::OnlyCollidersOf(const PuzzleItem* item) {
    // The piece now shown may have been switched off for the one before it, so everything comes
    // back on first.
    RestoreColliders();
    for (auto& ref : _puzzleItems) {
        PuzzleItem* other = ref.Get();
        if (!other || other == item) continue;
        for (auto* collider : other->gameObject()->GetComponentsInChildren<engine::Collider>(true))
            if (collider->Enabled()) {
                // Only colliders found enabled are switched off and remembered, so restoring does
                // not turn on one that was off before the lesson.
                collider->SetEnabled(false);
                _switchedOff.emplace_back(collider);
            }
    }
}

void TutorialStepLockMinigame::RestoreColliders() {
    for (auto& ref : _switchedOff)
        if (auto* collider = ref.Get()) collider->SetEnabled(true);
    _switchedOff.clear();
}

bool TutorialStepLockMinigame::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    // The null test matters: once every piece is right _current is null too, and a null item would
    // compare equal to it.
    return _started && item && item == _current.Get();
}

void TutorialStepLockMinigame::OnEndStep() {
    _opened.Reset();
    engine::StopRoutine(_startRoutine);
    _completed.Reset();
    _currentChanged.Reset();
    _current.Reset();
    _started = false;
    HideHands();
    RestoreColliders();
}

void TutorialStepLockMinigame::RegisterType() {
    engine::meta::Enum<LockLessonGesture>("TutorialStepLockMinigame.InteractType")
        .Value("Drag", LockLessonGesture::Drag)
        .Value("Click", LockLessonGesture::Click)
        .Value("DragHorizontal", LockLessonGesture::DragHorizontal);
    engine::meta::Class<TutorialStepLockMinigame>("TutorialStepLockMinigame")
        .Base<TutorialStep>()
        .Field("_lockMinigame", &TutorialStepLockMinigame::_lockMinigame)
        .Field("_interactType", &TutorialStepLockMinigame::_interactType)
        .Field("_fingerDistance", &TutorialStepLockMinigame::_fingerDistance)
        .Field("_offset", &TutorialStepLockMinigame::_offset);
}

}  // namespace game
