#pragma once
// One hit of a pointer ray cast: which object, which ray caster found it and the data that
// orders hits front-most first.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class BaseRaycaster;

struct RaycastResult {
    /// Hit object; valid for the frame it was found in.
    GameObject* gameObject = nullptr;
    /// Ray caster that found it.
    BaseRaycaster* module = nullptr;
    /// Distance along the camera ray (0 for screen-space canvases).
    float distance = 0.0f;
    /// Position in the ray caster's own result list.
    float index = 0.0f;
    /// Draw order inside the ray caster (higher is drawn later, so in front).
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{0.0f};
    Vector3 worldNormal{0.0f};
    Vector2 screenPosition{0.0f};

    bool IsValid() const { return gameObject != nullptr && module != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine::ui
