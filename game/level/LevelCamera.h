#pragma once
// On the level's rendering camera: routes taps to Clickables, swipes to Swipeables and dropped
// inventory items to drop targets, each through a physics ray from the camera.
#include "engine/camera/CameraBrain.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/render/Camera.h"
#include "game/core/MonoSingleton.h"
#include "game/level/LevelInventory.h"
#include "game/level/Swipeable.h"

namespace game {

class LevelCamera : public MonoSingleton<LevelCamera> {
public:
    const char* TypeName() const override { return "LevelCamera"; }
    static void RegisterType();
    ~LevelCamera() override;

    static constexpr float kMaxRayDistance = 100.0f;

    engine::Camera* GetCamera() const { return _camera.Get(); }
    engine::CameraBrain* Blender() const { return _blender.Get(); }
    bool IsSwipingObject() const { return static_cast<bool>(_currentSwipeObject); }

    /// A dragged inventory item was let go at the screen position: UI targets first, then the
    /// scene's. Returns whether a target took it.
    bool EndDragItem(engine::Vector2 screenPos, const LevelInventory::Item& item);
    /// Removes the pointer handlers (leaving the level).
    void OnExitFromLevel();

    /// The object a tap at the screen position would reach (null when none).
    engine::GameObject* PickObject(engine::Vector2 screenPos) const;

    bool BlockLeftRotation = false;
    bool BlockRightRotation = false;

    void SetBlockLeftRotation(bool value) { BlockLeftRotation = value; }
    void SetBlockRightRotation(bool value) { BlockRightRotation = value; }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void HandleClick(engine::Vector2 p);
    void HandleSwipeStart(engine::Vector2 p);
    void HandleSwipe(engine::Vector2 p);
    void HandleSwipeEnd(engine::Vector2 p);
    engine::Vector3 SwipePoint(engine::Vector2 p) const;

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::CameraBrain> _blender;
    engine::Ref<Swipeable> _currentSwipeObject;
    engine::Subscription _click, _swipeStart, _swipe, _swipeEnd;
};

}  // namespace game
