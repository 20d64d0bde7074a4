/*
 * Update measures the move since the last counted position, TurnFor converts it to degrees, and
 * the wheel is rotated by that much.
 */
#include "game/effects/CarWheel.h"

#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"

namespace game {

void CarWheel::Awake() { _prevPosition = transform()->Position(); }

float CarWheel::TurnFor(engine::Vector3 delta) const {
    auto* forward = Forward.Get();
    float distance = glm::length(delta);
    // Standing still returns early because the direction below divides by the distance.
    if (!forward || distance == 0.0f || WheelRadius <= 0.0f) return 0.0f;
    float along = glm::dot(delta / distance, forward->Forward());
    // With radius 0.5 the circumference is about 3.14, so 1.57 units straight ahead give -180
    // degrees, and a purely sideways move gives 0.
    return -(along * distance / (2.0f * engine::Mathf::PI * WheelRadius) * 360.0f);
}

void CarWheel::Update() {
    engine::Vector3 position = transform()->Position();
    engine::Vector3 delta = position - _prevPosition;
    if (delta == engine::Vector3(0.0f) || !Forward) return;
    _prevPosition = position;
    float turn = TurnFor(delta);
    if (turn != 0.0f) transform()->Rotate({turn, 0.0f, 0.0f});
}

void CarWheel::RegisterType() {
    engine::meta::Class<CarWheel>("CarWheel")
        .Base<engine::Component>()
        .Field("Forward", &CarWheel::Forward)
        .Field("WheelRadius", &CarWheel::WheelRadius);
}

}  // namespace game
