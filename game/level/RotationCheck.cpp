/*
 * Compares a transform's whole-degree local angles with a list of targets when Check is called,
 * and raises OnTargetRotation on a match. It does not watch the rotation by itself.
 */
#include "game/level/RotationCheck.h"

#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"

#include <cmath>

namespace game {

engine::Vector3 RotationCheck::RoundAngles(engine::Vector3 euler) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return {std::nearbyint(euler.x), std::nearbyint(euler.y), std::nearbyint(euler.z)};
}

bool RotationCheck::SameAngles(engine::Vector3 a, engine::Vector3 b) {
    constexpr float kTolerance = 1e-3f;
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(std::fabs(a[i] - b[i]), 360.0f);
        // The shorter way round the circle counts: 359.9995 against 0 is 359.9995 one way but
        // 0.0005 the other, so it matches.
        if (std::fmin(d, 360.0f - d) > kTolerance) return false;
    }
    return true;
}

void RotationCheck::Check() {
    auto* t = _transform.Get();
    if (!t) return;
    auto* parent = _parent.Get();
    // Borrowing _parent makes the local angles relative to it; the old parent is restored before
    // the event, so listeners see the usual hierarchy.
    if (parent) {
        _oldParent.Reset(t->Parent());
        t->SetParent(parent, true);
    }
    engine::Vector3 rounded = RoundAngles(t->LocalEulerAngles());
    if (parent) t->SetParent(_oldParent.Get(), true);
    for (const auto& target : _targetRotations) {
        if (!SameAngles(rounded, target)) continue;
        OnTargetRotation.Invoke();
        // One event per check, even if targets repeat.
        break;
    }
}

void RotationCheck::RegisterType() {
    engine::meta::Class<RotationCheck>("RotationCheck")
        .Base<engine::Component>()
        .Field("OnTargetRotation", &RotationCheck::OnTargetRotation)
        .Field("_transform", &RotationCheck::_transform)
        .Field("_parent", &RotationCheck::_parent)
        .Field("_targetRotations", &RotationCheck::_targetRotations)
        .Method("Check", &RotationCheck::Check);
}

}  // namespace game
