#pragma once
// On an orbit rig: turns the level's zoom value into a field of view around the rig's own.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace game {

class ZoomOrbitCamera : public engine::Component {
public:
    const char* TypeName() const override { return "ZoomOrbitCamera"; }
    static void RegisterType();

    /// t = 0: the rig's field of view plus ZoomStrength; t = 1: minus it.
    void OnZoom(float t);

    float ZoomStrength = 10.0f;

protected:
    void Start() override;

private:
    engine::Ref<engine::VirtualCamera> _rig;
    float _originalFov = 60.0f;
    engine::Subscription _zoom;
};

}  // namespace game
