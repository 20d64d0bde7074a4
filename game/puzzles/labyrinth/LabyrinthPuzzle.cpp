/*
 * Carries a ball maze from opening to win. The ball waits as a kinematic body until OnStart makes
 * it dynamic; FixedUpdate then restarts the maze whenever the ball strays too far. Entering the
 * finish raises that item's state, which marks the puzzle Completed and leaves the ball to Update,
 * which slides it onto the finish before raising the puzzle's change event.
 */
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/labyrinth/LabyrinthTutorialStep.h"

#include <glm/glm.hpp>

namespace game {

using Puzzles::Common::PuzzleState;

// Looked up on first need, so callers do not depend on an earlier setup call. The result can be
// null, and each caller tests it.
engine::Rigidbody2D* LabyrinthBall::Rigidbody() {
    if (!_rigidbody) _rigidbody.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    return _rigidbody.Get();
}

void LabyrinthFinish::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || other->gameObject()->Name() != LabyrinthBall::kColliderName) return;
    SetState(_state + 1);  // announces the change
}

// With `_maze` unset the puzzle's own object serves as the maze, so use this instead of the field.
engine::Transform* LabyrinthPuzzle::Maze() const { return _maze ? _maze.Get() : transform(); }

void LabyrinthPuzzle::Awake() {
    _broken = !ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_broken) return;  // inert, and closable
    if (auto* finish = _finish.Get())
        _finishChanged = finish->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { OnFinishChanged(); });
    // The ball waits at the start until the puzzle is opened.
    if (auto* body = _ball->Rigidbody()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void LabyrinthPuzzle::OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) {
    ScenePuzzle::OnStart(std::move(startData));
    if (_broken || _state == PuzzleState::Completed) return;
    _opened = true;
    if (auto* body = _ball->Rigidbody()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void LabyrinthPuzzle::StopBall(bool kinematic) {
    auto* body = _ball ? _ball->Rigidbody() : nullptr;
    if (!body) return;
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
    if (kinematic) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void LabyrinthPuzzle::OnFinishChanged() {
    if (_broken || _state == PuzzleState::Completed) return;
    // Completed also stops FixedUpdate from measuring the ball, so a distance restart cannot cut
    // into the glide, and a second entry into the finish is ignored.
    SetState(PuzzleState::Completed);
    _isCompleting = true;  // the level holds back and hint until the ball is on the finish
    StopBall(true);
    Vibration::Trigger();
    _gliding = true;
}

void LabyrinthPuzzle::Update() {
    if (!_gliding) return;
    engine::Transform* ball = _ball ? _ball->transform() : nullptr;
    engine::Transform* finish = _finish ? _finish->transform() : nullptr;
    if (!ball || !finish) {
        _gliding = false;
        return;
    }
    const engine::Vector3 target = finish->Position();
    const engine::Vector3 delta = target - ball->Position();
    // The dot product is the squared distance, so kOnCentre is a square too: a value of 0.01 would
    // mean within 0.1 world units.
    if (glm::dot(delta, delta) <= kOnCentre) {
        _gliding = false;
        _isCompleting = false;
        InvokeChangeStateEvent();
        return;
    }
    // The glide is measured in the maze's own units, like the start spot and the reset distance.
    engine::Transform* frame = ball->Parent();
    const engine::Vector3 from = ball->LocalPosition();
    const engine::Vector3 to = frame ? frame->InverseTransformPoint(target) : target;
    const engine::Vector3 step = to - from;
    const float length = glm::length(step);
    const float reach = kGlideSpeed * engine::Time::deltaTime();
    // With 2 units left and a reach of 0.5, the ball moves by a quarter of `step`. Within reach it
    // lands exactly on the target, which also avoids dividing by a zero length; the next Update
    // then sees the arrival.
    ball->SetLocalPosition(length <= reach ? to : from + step * (reach / length));
}

// Both points are taken in the ball's parent frame, the same units as the start spot. Needs a
// ball, which FixedUpdate tests for first.
float LabyrinthPuzzle::BallDistance() const {
    const engine::Transform* ball = _ball->transform();
    const engine::Transform* frame = ball->Parent();
    const engine::Vector3 maze = frame ? frame->InverseTransformPoint(Maze()->Position()) : Maze()->Position();
    return glm::length(ball->LocalPosition() - maze);
}

void LabyrinthPuzzle::FixedUpdate() {
    if (_broken || _state == PuzzleState::Completed || !_ball) return;
    if (BallDistance() > _resetDistance) Restart();
}

void LabyrinthPuzzle::Restart() {
    ScenePuzzle::Restart();
    _gliding = false;
    if (_broken) return;
    // The body is stilled before it is moved and turns dynamic again only at the end, once ball,
    // maze and knobs are back in place.
    StopBall(true);
    _ball->transform()->SetLocalPosition({0.0f, kStartY, 0.0f});
    Maze()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // A knob turning the maze keeps its own angle: it starts from level again.
    for (auto* knob : gameObject()->GetComponentsInChildren<Puzzles::Controls::Knob>(true))
        if (knob->Lever() == Maze()) knob->ResetRotation();
    // A labyrinth not opened yet keeps its ball waiting at the start.
    if (auto* body = _ball->Rigidbody(); body && _opened) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void RegisterLabyrinthTypes() {
    engine::meta::Class<LabyrinthBall>("LabyrinthBall").Base<Puzzles::Common::BasePuzzleItem>();
    engine::meta::Class<LabyrinthFinish>("LabyrinthFinish").Base<Puzzles::Common::PuzzleItem>();
    engine::meta::Class<LabyrinthPuzzle>("LabyrinthPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_ball", &LabyrinthPuzzle::_ball)
        .Field("_finish", &LabyrinthPuzzle::_finish)
        .Field("_resetDistance", &LabyrinthPuzzle::_resetDistance)
        .Field("_maze", &LabyrinthPuzzle::_maze)
        .Field("hintPath", &LabyrinthPuzzle::hintPath);
    TutorialStepLabyrinthMinigame::RegisterType();
    // CheckLayout casts the puzzle to LabyrinthPuzzle without a test, so it must be registered
    // under this type's name and no other.
    Puzzles::Common::SolutionChecks::Register("LabyrinthPuzzle", &LabyrinthPuzzle::CheckLayout);
}

}  // namespace game
