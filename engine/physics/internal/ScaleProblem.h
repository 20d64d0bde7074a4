#pragma once
// A collider's scale is its transform's and every parent's: a degenerate one is blamed on the
// nearest object whose own scale has a zero or non-finite axis (internal).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <string>

namespace engine::physics::detail {

/// `axes`: 3 for the 3D colliders, 2 for the plane ones (z does not matter to them).
inline FieldProblem DegenerateScale(const Transform* t, std::string message, int axes) {
    const Transform* owner = t;
    for (const Transform* p = t; p; p = p->Parent()) {
        const Vector3 s = p->LocalScale();
        bool bad = false;
        for (int i = 0; i < axes; ++i) bad = bad || !std::isfinite(s[i]) || s[i] == 0.0f;
        if (bad) {
            owner = p;
            break;
        }
    }
    const bool rect = dynamic_cast<const RectTransform*>(owner) != nullptr;
    return {owner->gameObject(), rect ? "rectTransform.scale" : "transform.scale", std::move(message)};
}

}  // namespace engine::physics::detail
