/*
 * Runs a sliding-block puzzle in which a pointer gesture picks an axis and physics carries the
 * block until it hits something. BeginDrag makes the body dynamic, PointerExit chooses the
 * direction and looks for an obstacle, FixedUpdate keeps the velocity up, and a collision leads to
 * EndDrag, which snaps the block to its cell. At rest a block is kinematic, and `_isDragging` with
 * the axis flags tells the callbacks which stage it is in. Winning is separate: the exit's trigger
 * marks the puzzle Completed when the win block enters it, while the block slides on.
 */
#include "game/puzzles/fifteen/Fifteen8Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/fifteen/Fifteen8Check.h"

#include <cmath>

namespace game {

using Puzzles::Common::PuzzleState;

namespace {
// Halves go to the even neighbour (the default floating-point rounding mode).
float RoundHalfEven(float v) { return std::nearbyint(v); }

void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySound(clip, 0.0f, volume);
}
}  // namespace

// ---- puzzle ----

void Fifteen8Puzzle::Awake() {
    Puzzles::Common::LayoutReport report("", nullptr);
    // Passing false leaves out the solution search and the hint replay, so only structural faults
    // are logged at start-up.
    Fifteen8Check::Inspect(*this, report, false);
    report.Log();
}

void Fifteen8Puzzle::Restart() {
    auto blocks = gameObject()->GetComponentsInChildren<Fifteen8Item>(false);
    for (auto* block : blocks) block->EndDrag();  // no body keeps sliding into the reset
    Puzzle::Restart();                             // puts every block back (SetStartValues)
    // The exit ignores a puzzle that is already Completed, so the state has to leave that value
    // before another win can count.
    SetState(PuzzleState::Undefined);
    globalInputBlock = false;
    SetInputBlock(false);
}

void Fifteen8Puzzle::Hide() {
    for (auto* block : gameObject()->GetComponentsInChildren<Fifteen8Item>(false)) block->EndDrag();
    Puzzle::Hide();
}

// ---- blocks ----

void Fifteen8Item::Awake() {
    PuzzleItem::Awake();
    // Taken before Start snaps the block, so this may lie off the grid; SetStartValues therefore
    // snaps again after restoring it.
    startPos = transform()->LocalPosition();
}

void Fifteen8Item::Start() {
    // Scales the field in place, so running this a second time would multiply the speed again.
    _movementSpeed *= kSpeedFactor;
    _fifteen8Puzzle.Reset(gameObject()->GetComponentInParent<Fifteen8Puzzle>());
    auto* body = GetComponent<engine::Rigidbody>();
    // A missing body is logged but not fatal: later code tests `_rigidbody`, and the block simply
    // does not slide.
    if (!body) {
        engine::Log::Error("Fifteen8Item {}: needs a Rigidbody", gameObject()->Path());
    } else {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ);
    }
    _rigidbody.Reset(body);
    SnapToGrid();
}

// Moves the block to the nearest whole cell at constant speed, keeping its depth: from (1.3, 2)
// the target is (1, 2), and at a `_tweenSpeed` of 3 the 0.3 takes 0.1. A speed of zero or less
// places it at once, which also avoids dividing by zero.
void Fifteen8Item::SnapToGrid() {
    const engine::Vector3 local = transform()->LocalPosition();
    const engine::Vector3 target{RoundHalfEven(local.x), RoundHalfEven(local.y), local.z};
    const float distance = glm::length(target - local);
    _snap.Kill();
    if (distance <= 1e-5f || _tweenSpeed <= 0.0f) {
        transform()->SetLocalPosition(target);
        return;
    }
    _snap = engine::Tweens::LocalMove(transform(), target, distance / _tweenSpeed);
}

void Fifteen8Item::BeginDrag(engine::Vector2 pointer) {
    if (hintInputBlock || !InputAllowed() || _isDragging) return;
    dragable = true;
    // The snap has to stop before the body turns dynamic, or tween and physics would both move the
    // block.
    _snap.Kill();
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
    const engine::Vector3 pos = transform()->Position();
    // The pointer takes the block's own depth, so differences from this point stay in the board's
    // plane.
    _initialMousePos = {pointer.x, pointer.y, pos.z};
    _offset = pos - _initialMousePos;
    _isDragging = true;
}

// Fixes the slide's axis once per drag. The longer part of the pointer's travel since BeginDrag
// picks the axis, with ties going to x, but the sign comes from the side of the block's centre the
// pointer is on. Pressed at (10, 0) and leaving at (40, 20) with the centre at (0, 0), travel is
// (30, 20), so the block goes right.
void Fifteen8Item::PointerExit(engine::Vector2 pointer) {
    if (!_isDragging || AxisChosen()) return;
    const engine::Vector3 centre = transform()->Position();
    _pointerExitPos = {pointer.x, pointer.y, centre.z};
    const engine::Vector3 d = _pointerExitPos - _initialMousePos;
    if (std::fabs(d.x) >= std::fabs(d.y)) {
        _xAxisMovement = true;
        _direction = {_pointerExitPos.x >= centre.x ? 1.0f : -1.0f, 0.0f, 0.0f};
    } else {
        _yAxisMovement = true;
        _direction = {0.0f, _pointerExitPos.y >= centre.y ? 1.0f : -1.0f, 0.0f};
    }
    // The call sets the whole constraint set, so rotation and depth are listed again beside the
    // axis being locked.
    if (auto* body = _rigidbody.Get())  // slide along the chosen axis only
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ |
                             (_xAxisMovement ? engine::RigidbodyConstraints::FreezePositionY
                                             : engine::RigidbodyConstraints::FreezePositionX));
    // One local unit of the board is one cell; the canvas scales it with the screen.
    const engine::Transform* board = transform()->Parent();
    const engine::Vector3 cell = board ? board->LossyScale() : engine::Vector3(1.0f);
    const float reach = kRayCells * std::fabs(_xAxisMovement ? cell.x : cell.y);
    for (auto& pivotRef : _rayPivots) {
        auto* pivot = pivotRef.Get();
        if (!pivot) continue;
        const engine::Ray ray{pivot->Position(), _direction};
        // The block's own collider is skipped: edge pivots sit on its surface.
        for (const auto& hit : engine::Physics::RaycastAll(ray, reach, engine::Physics::kDefaultRaycastLayers,
                                                           engine::QueryTriggerInteraction::Ignore)) {
            if (!hit.collider || hit.collider->transform()->IsChildOf(transform())) continue;
            // Something already stands in the way: the drag is undone before the block moves and
            // before the drag sound plays.
            EndDrag();
            return;
        }
    }
    if (auto* puzzle = _fifteen8Puzzle.Get()) PlayClip(puzzle->dragSound, 0.2f);
}

// Letting go cancels only a drag that has no axis yet; once the block slides, releasing the
// pointer does not stop it.
void Fifteen8Item::PointerUp() {
    if (_isDragging && !AxisChosen()) EndDrag();
}

void Fifteen8Item::FixedUpdate() {
    if (!_isDragging || hintInputBlock || !dragable) return;
    // The speed is multiplied by the step length before it becomes a velocity, so it is not in
    // units per second: 5000 with a step of 0.02 gives 100. Changing the physics step therefore
    // changes how fast blocks slide.
    if (auto* body = _rigidbody.Get()) body->SetVelocity(_direction * _movementSpeed * engine::Time::fixedDeltaTime());
}

void Fifteen8Item::OnCollisionEnter(const engine::Collision& collision) {
    auto* other = collision.collider;
    // Only the sliding block reacts; a resting block that is struck returns here, so one impact
    // gives one sound and one vibration.
    if (!other || !_isDragging) return;
    if (other->GetComponent<Fifteen8Target>() || other->GetComponent<Puzzles::Common::PuzzleHint>()) return;
    EndDrag();
    Vibration::TriggerSoft();
    if (auto* puzzle = _fifteen8Puzzle.Get()) PlayClip(puzzle->collideSound, 0.6f);
}

// Common end of every drag, also called on resting blocks by Restart, Hide and SetStartValues, so
// it must work without a drag in progress. The body becomes kinematic before SnapToGrid so that
// physics does not disturb the tween, and the constraints return to their resting set, dropping
// the axis lock.
void Fifteen8Item::EndDrag() {
    if (auto* body = _rigidbody.Get()) {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetIsKinematic(true);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ);
    }
    _direction = {0.0f, 0.0f, 0.0f};
    dragable = false;
    SnapToGrid();
    _isDragging = false;
    _xAxisMovement = _yAxisMovement = false;
}

void Fifteen8Item::OnDisable() {
    // A drag cut by hiding must not leave a dynamic body or a half-made snap behind.
    if (_isDragging) EndDrag();
    // Must follow EndDrag, which may just have started this snap; completing it leaves the block
    // on its cell instead of between two.
    if (_snap.IsActive()) _snap.Complete();
}

void Fifteen8Item::SetStartValues() {
    EndDrag();
    // EndDrag may have started a snap towards the cell nearest the old place; left running, it
    // would pull the block away from `startPos`.
    _snap.Kill();
    transform()->SetLocalPosition(startPos);
    SnapToGrid();
}

// ---- exit ----

void Fifteen8Target::OnTriggerEnter(engine::Collider* other) {
    auto* win = _winItem.Get();
    auto* puzzle = _fifteen8Puzzle.Get();
    if (!puzzle) puzzle = gameObject()->GetComponentInParent<Fifteen8Puzzle>();
    if (!other || !win || !puzzle) return;
    // Other blocks may cross the exit freely; game objects are compared because the collider and
    // the item are different components.
    if (other->gameObject() != win->gameObject()) return;
    if (puzzle->State() == PuzzleState::Completed) return;
    // The state is set before the event so that listeners already see Completed, and the test
    // above keeps a second entry from announcing the win again.
    puzzle->SetState(PuzzleState::Completed);
    puzzle->InvokeChangeStateEvent();
}

void Fifteen8Puzzle::RegisterType() {
    engine::meta::Class<Fifteen8Puzzle>("Fifteen8Puzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("collideSound", &Fifteen8Puzzle::collideSound)
        .Field("dragSound", &Fifteen8Puzzle::dragSound);
}

// The registered names are plain strings, so renaming a member in C++ does not change them.
// EndDrag and PointerUp are registered as methods; BeginDrag and PointerExit, which take a pointer
// position, are not.
void Fifteen8Item::RegisterType() {
    engine::meta::Class<Fifteen8Item>("Fifteen8Item")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_firstSnap", &Fifteen8Item::_firstSnap)
        .Field("_fifteen8Puzzle", &Fifteen8Item::_fifteen8Puzzle)
        .Field("_rayPivots", &Fifteen8Item::_rayPivots)
        .Field("_movementSpeed", &Fifteen8Item::_movementSpeed)
        .Field("_tweenSpeed", &Fifteen8Item::_tweenSpeed)
        .Method("EndDrag", &Fifteen8Item::EndDrag)
        .Method("PointerUp", &Fifteen8Item::PointerUp);
}

void Fifteen8Target::RegisterType() {
    engine::meta::Class<Fifteen8Target>("Fifteen8Target")
        .Base<engine::Component>()
        .Field("_fifteen8Puzzle", &Fifteen8Target::_fifteen8Puzzle)
        .Field("_winItem", &Fifteen8Target::_winItem);
}

}  // namespace game
