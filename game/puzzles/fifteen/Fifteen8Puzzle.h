#pragma once
// Sliding blocks on a screen-space canvas: a block pushed along one axis slides as a physics
// body until it hits something, then snaps to the grid (one local unit of its parent). Solved
// when the win block enters the exit target.
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"

#include <memory>
#include <vector>

namespace game {

class Fifteen8Puzzle : public Puzzles::Common::Puzzle {
public:
    const char* TypeName() const override { return "Fifteen8Puzzle"; }
    static void RegisterType();
    /// Ends every drag and stops every body first, then puts each block back.
    void Restart() override;
    void Hide() override;

    std::shared_ptr<engine::AudioClip> collideSound;
    std::shared_ptr<engine::AudioClip> dragSound;

protected:
    /// A broken board logs what is wrong and stays playable and closable.
    void Awake() override;
};

class Fifteen8Item : public Puzzles::Common::PuzzleItem,
                     public engine::ICollisionHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IPointerUpHandler {
public:
    const char* TypeName() const override { return "Fifteen8Item"; }
    static void RegisterType();

    static constexpr float kSpeedFactor = 1.867f;
    /// How far past its edge a block looks for an obstacle, in cells: the next cell only, so
    /// the check means the same at every screen size.
    static constexpr float kRayCells = 0.5f;

    void BeginDrag(engine::Vector2 pointer);
    void PointerExit(engine::Vector2 pointer);
    void PointerUp();
    void EndDrag();
    void SnapToGrid();
    /// Back to the start position at once, then a snap.
    void SetStartValues() override;

    void OnPointerDown(engine::ui::PointerEventData& e) override { BeginDrag(e.Position); }
    void OnPointerExit(engine::ui::PointerEventData& e) override { PointerExit(e.Position); }
    void OnPointerUp(engine::ui::PointerEventData&) override { PointerUp(); }
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool IsDragging() const { return _isDragging; }
    /// Sliding or snapping into its cell: a lesson shows the next move only once it rests.
    bool IsAnimating() const override { return _isDragging || _snap.IsActive(); }
    bool AxisChosen() const { return _xAxisMovement || _yAxisMovement; }
    engine::Vector3 Direction() const { return _direction; }
    engine::Vector3 StartPos() const { return startPos; }
    bool dragable = false;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Vector3 _offset{0.0f};
    engine::Vector3 _initialMousePos{0.0f};
    engine::Vector3 _pointerExitPos{0.0f};
    bool _xAxisMovement = false;
    bool _yAxisMovement = false;
    bool _firstSnap = true;
    engine::Ref<Fifteen8Puzzle> _fifteen8Puzzle;
    bool _isDragging = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    std::vector<engine::Ref<engine::Transform>> _rayPivots;
    float _movementSpeed = 1.0f;
    float _tweenSpeed = 0.5f;
    engine::Vector3 _direction{0.0f};
    engine::Vector3 startPos{0.0f};
    engine::Tween _snap;
};

class Fifteen8Target : public engine::Component, public engine::ITriggerHandler {
public:
    const char* TypeName() const override { return "Fifteen8Target"; }
    static void RegisterType();
    void OnTriggerEnter(engine::Collider* other) override;
    Fifteen8Item* WinItem() const { return _winItem.Get(); }

private:
    engine::Ref<Fifteen8Puzzle> _fifteen8Puzzle;
    engine::Ref<Fifteen8Item> _winItem;
};

}  // namespace game
