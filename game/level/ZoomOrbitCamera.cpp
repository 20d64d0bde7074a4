/*
 * Subscribes to the input manager's zoom event and maps its value to the virtual camera's field of
 * view.
 */
#include "game/level/ZoomOrbitCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/meta/Reflect.h"
#include "game/level/InputManager.h"

#include <glm/common.hpp>

namespace game {

void ZoomOrbitCamera::Start() {
    _rig.Reset(GetComponent<engine::VirtualCamera>());
    // Must be read before the first OnZoom() call, which overwrites the rig's value.
    if (auto* rig = _rig.Get()) _originalFov = rig->FieldOfView();
    if (auto* input = InputManager::Instance()) {
        _zoom = input->OnZoom.Subscribe(this, [this](float t) { OnZoom(t); });
        OnZoom(input->ZoomValue());
    }
}

void ZoomOrbitCamera::OnZoom(float t) {
    // With a field of view of 60 and ZoomStrength 10, t = 0.25 gives mix(70, 50, 0.25) = 65.
    if (auto* rig = _rig.Get())
        rig->SetFieldOfView(glm::mix(_originalFov + ZoomStrength, _originalFov - ZoomStrength, t));
}

void ZoomOrbitCamera::RegisterType() {
    engine::meta::Class<ZoomOrbitCamera>("ZoomOrbitCamera")
        .Base<engine::Component>()
        .Field("ZoomStrength", &ZoomOrbitCamera::ZoomStrength);
}

}  // namespace game
