#pragma once
// A scene object that follows swipes (a lever): LevelCamera hands it the swipe as world points
// one unit in front of the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace game {

class Swipeable : public engine::Component {
public:
    enum class SwipeDir { Undefined = 0, Left = 1, Right = -1, Up = 2, Down = -2 };

    const char* TypeName() const override { return "Swipeable"; }
    static void RegisterType();

    virtual void SetEnabled(bool value);
    virtual void SwipeStart(engine::Vector3 point) { (void)point; }
    virtual void Swipe(engine::Vector3 point) { (void)point; }
    virtual void SwipeEnd() {}
    /// Signed length of end - start along the rendering camera's axis for the direction.
    static float GetSwipeValue(engine::Vector3 start, engine::Vector3 end, SwipeDir sd);

    bool Enabled = true;

protected:
    void Awake() override;

    engine::Ref<engine::Collider> _boxCollider;
};

}  // namespace game
