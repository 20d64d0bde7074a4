/*
 * Moves the lever to the point where the pointer's ray meets a plane, keeping the lever's own
 * depth. Each move works from the current pointer alone, so nothing is carried over from the start
 * of the drag. The piece's State is neither read nor written here; subclasses act on the release
 * through HandleDragEnd.
 */
#include "game/puzzles/controls/Draggable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"

#include <cmath>

namespace Puzzles::Controls {

void Draggable::Awake() {
    FindItem();
    if (!_plane) _plane.Reset(transform());
}

bool Draggable::CanDrag() const { return _draggable && ItemActive(); }

engine::Ray Draggable::PointerRay(IInteract& intrc) const {
    auto* cam = intrc.Camera() ? intrc.Camera() : engine::Camera::main();
    // With no camera at all, the pointer position itself becomes the origin of a ray along +z, so
    // x and y pass straight through.
    if (!cam) return engine::Ray{engine::Vector3(intrc.PointerPos(), 0.0f), {0.0f, 0.0f, 1.0f}};
    return cam->ScreenPointToRay(intrc.PointerPos());
}

// No grab offset is stored, so the first move puts the lever's origin under the pointer wherever
// it was touched.
void Draggable::DragStart(IInteract&) {}

void Draggable::DragMove(IInteract& intrc) {
    if (!CanDrag()) return;
    const engine::Ray ray = PointerRay(intrc);
    auto* plane = _plane ? _plane.Get() : transform();
    const engine::Vector3 normal = plane->Forward();
    const float denom = glm::dot(normal, ray.direction);
    engine::Vector3 hit = ray.origin;  // parallel: the ray's origin
    // Distance along the ray is dot(plane point - origin, normal) / denom: from z = -10 looking
    // along +z at a plane at z = 0, that is 10 / 1. The threshold avoids dividing by almost zero.
    if (std::fabs(denom) > 1e-6f) hit = ray.origin + ray.direction * (glm::dot(plane->Position() - ray.origin, normal) / denom);
    const engine::Vector3 current = Lever()->Position();
    Lever()->SetPosition({hit.x, hit.y, current.z});
}

void Draggable::DragEnd(IInteract& intrc) {
    if (!CanDrag()) return;
    // Takes in the release position before the subclass hook runs, so HandleDragEnd sees the lever
    // at its final place.
    DragMove(intrc);
    HandleDragEnd(PointerRay(intrc));
}

void Draggable::RegisterType() {
    engine::meta::Class<Draggable>("Draggable")
        .Base<engine::Component>()
        .Field("_draggable", &Draggable::_draggable)
        .Field("_lever", &Draggable::_lever)
        .Field("_plane", &Draggable::_plane);
}

}  // namespace Puzzles::Controls
