#pragma once
// The rotating plates: plates, some nested in others, each turning about its own vertical axis
// to follow the finger across the board. A plate turned just past its goal (by `AngleOffset`,
// on the side it comes from), with the plates it depends on as they must be, snaps onto the goal
// and stays; the puzzle is won when every plate sits on its goal. Plates that bump into each
// other fall back to their start angles. The puzzle opens in front of the camera.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Ray.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/plates/Plates9Rules.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Plates9Puzzle;
class Plates9ResetCollider;

class Plates9Item : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IDraggHandler {
public:
    static constexpr float kSnapSeconds = 0.2f;      ///< the turn onto the goal
    static constexpr float kFallBackSeconds = 0.7f;  ///< the turn back to the start after a bump
    static constexpr float kFollow = 6.0f;           ///< the turn closes this share of its gap per second

    const char* TypeName() const override { return "Plates9Item"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Drag; }
    void DragStart(Puzzles::Common::IInteract& intrc) override;
    void DragMove(Puzzles::Common::IInteract& intrc) override;
    void DragEnd(Puzzles::Common::IInteract& intrc) override;
    void SetStartValues() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    /// Grabs the plate as a press on it does; false when it is held still.
    bool Grab();
    /// Lets go as a lifted finger does.
    void Release();
    /// One frame of a grabbed plate turning towards the finger on the board (world space).
    void Follow(const engine::Vector3& lookAtPos, float deltaTime);
    /// Every nested plate and every plate it needs on its goal is on it, every plate it needs
    /// off its goal is off.
    bool CheckItems() const;
    void OnDetectTarget();
    /// A bump: the plate it is nested in falls back first, then this one, unless it sits on its goal.
    void ResetToInititalPosition();
    float TargetY() const { return Plates9Rules::WrapAngle(_targetRot.y); }
    /// The plate is turning on its own (onto its goal or back to its start).
    bool Turning() const { return _turnLeft > 0.0f; }
    Plates9Puzzle* Owner() const;
    /// Ends a turn at once where it was going (the puzzle closes meanwhile).
    void FinishTurn();

    std::vector<engine::Ref<Plates9Item>> _childItems, _blockIfOnTarget, _needToBeOnTarget, _needToBeOffTarget;
    float _rotSpeed = 200.0f;  ///< authoring only
    engine::Vector3 _targetRot{0.0f};
    float _directionAngle = 60.0f;
    bool _disableResetCollider = true;
    engine::Ref<Plates9Puzzle> _plates9Puzzle;
    engine::Ref<Plates9ResetCollider> _resetCollider;
    bool rightDir = true;
    float AngleOffset = 3.0f;
    bool isStatic = false;

    engine::Vector3 _startRot{0.0f};
    Plates9Item* parentItem = nullptr;  ///< the plate this one is nested in
    float currentYRot = 0.0f;
    bool isOnTarget = false, draggable = false, tempBlock = false, isColliding = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void TurnTo(const engine::Quaternion& to, float seconds);
    void SetResetCollider(bool on);
    void LeaveTarget();

    engine::Quaternion _turnFrom{1, 0, 0, 0}, _turnTo{1, 0, 0, 0};
    float _turnLeft = 0.0f, _turnSeconds = 0.0f;
    engine::Vector3 _lookAt{0.0f};
    bool _hasLookAt = false;
};

/// A trigger below a plate: another plate's collider entering it makes both fall back.
class Plates9ResetCollider : public engine::Component, public engine::ITriggerHandler {
public:
    const char* TypeName() const override { return "Plates9ResetCollider"; }
    void OnTriggerEnter(engine::Collider* other) override;
    void SetOn(bool on) { _enabled = on; }
    bool On() const { return _enabled; }

    engine::Ref<Plates9Item> _parentItem;
    bool _enabled = true;
    bool isColliding = false;  ///< reacting this frame: one bump, one fall back

protected:
    void Awake() override;
    void LateUpdate() override { isColliding = false; }
};

/// The plates as the file lays them out, read alike at creation and by the layout check.
struct Plates9Start {
    std::vector<Plates9Item*> plates;
    std::vector<Plates9Rules::Needs> needs;  ///< per plate, as bits of `plates`
    uint32_t onTarget = 0, fixed = 0;
    bool broken = false;
};

class Plates9Puzzle : public Puzzles::Common::Puzzle {
public:
    const char* TypeName() const override { return "Plates9Puzzle"; }
    void OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) override;
    void StateCheck() override;
    void Restart() override;
    void Hide() override;
    void PlayCollide();
    /// Where a ray from the camera meets the board the finger slides on (the plane through the
    /// board across the plate's axis, the plate's own plane when the puzzle names no board);
    /// false when it runs parallel, away or farther than `cameraDistance`.
    bool FingerPoint(const engine::Ray& ray, const Plates9Item& plate, engine::Vector3& out) const;
    const std::vector<Plates9Item*>& Plates() const { return _start.plates; }
    bool Broken() const { return _start.broken; }

    Plates9Start ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    std::vector<engine::Ref<Plates9Item>> _plates;  ///< left empty: every plate below the puzzle
    /// The pose relative to the main camera at opening.
    engine::Vector3 _startPos{1.15f, 0.07f, -11.63f};
    engine::Vector3 _startRot{0.0f, -90.0f, 0.0f};
    engine::Vector3 _startScale{12.0f, 12.0f, 12.0f};
    engine::Ref<engine::Transform> _background;
    engine::Vector3 lookAtPos{0.0f};
    float cameraDistance = 100.0f;
    std::shared_ptr<engine::AudioClip> collideSound;

protected:
    void Awake() override;

private:
    void PlaceBeforeCamera();

    Plates9Start _start;
};

void RegisterPlates9Types();

}  // namespace game
