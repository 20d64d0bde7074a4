/*
 * Turns a swipe between two world points into a signed distance along one of the camera's
 * directions, and keeps the object's collider in step with Enabled. Awake() finds the collider and
 * applies the configured flag through SetEnabled().
 */
#include "game/level/Swipeable.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/level/LevelCamera.h"

namespace game {

void Swipeable::Awake() {
    _boxCollider.Reset(GetComponent<engine::BoxCollider>());
    // The call is virtual, so an override in a subclass also receives the initial state.
    SetEnabled(Enabled);
}

void Swipeable::SetEnabled(bool value) {
    Enabled = value;
    if (auto* c = _boxCollider.Get()) c->Component::SetEnabled(value);
}

float Swipeable::GetSwipeValue(engine::Vector3 start, engine::Vector3 end, SwipeDir sd) {
    auto* levelCamera = LevelCamera::Instance();
    auto* cam = levelCamera ? levelCamera->GetCamera() : nullptr;
    if (!cam) return 0.0f;
    engine::Vector3 axis;
    switch (sd) {
        case SwipeDir::Right:
            axis = cam->transform()->Right();
            break;
        case SwipeDir::Left:
            axis = -cam->transform()->Right();
            break;
        case SwipeDir::Up:
            axis = cam->transform()->Up();
            break;
        case SwipeDir::Down:
            axis = -cam->transform()->Up();
            break;
        default:
            return 0.0f;
    }
    // With a unit axis the result is a plain distance: for a camera right of (1, 0, 0), a swipe of
    // (0.3, 0.1, 0) gives 0.3 for Right and -0.3 for Left.
    return glm::dot(end - start, glm::normalize(axis));
}

void Swipeable::RegisterType() {
    engine::meta::Enum<SwipeDir>("SwipeDir")
        .Value("Undefined", SwipeDir::Undefined)
        .Value("Left", SwipeDir::Left)
        .Value("Right", SwipeDir::Right)
        .Value("Up", SwipeDir::Up)
        .Value("Down", SwipeDir::Down);
    engine::meta::Class<Swipeable>("Swipeable")
        .Base<engine::Component>()
        .Field("Enabled", &Swipeable::Enabled)
        .Method("SetEnabled", &Swipeable::SetEnabled);
}

}  // namespace game
