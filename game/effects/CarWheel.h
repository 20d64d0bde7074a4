#pragma once
// Turns a wheel as far as the distance it travelled would roll it: about its own x axis, by
// 360 degrees per circumference, forwards or backwards by the travel along `Forward`. The
// wheel's x axis points to the vehicle's left, so a negative turn rolls it forwards.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class CarWheel : public engine::Component {
public:
    const char* TypeName() const override { return "CarWheel"; }
    static void RegisterType();

    /// Degrees about the local x axis for a move by `delta` (world units).
    float TurnFor(engine::Vector3 delta) const;

    // Designer fields
    engine::Ref<engine::Transform> Forward;
    float WheelRadius = 0.5f;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector3 _prevPosition{0.0f};
};

}  // namespace game
