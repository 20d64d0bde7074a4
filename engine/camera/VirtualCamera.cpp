/*
 * Keeps the list of enabled virtual cameras, picks the one that should be live and computes poses
 * from follow and look-at targets. OnEnable stamps a camera with a rising serial, lists it and
 * computes a first state; OnDisable takes it off the list. UpdateCameraState calls the overridable
 * ComputeState for the pose and then adds the lens.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/detail/CameraSystem.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<VirtualCamera*>& EnabledCameras() {
    static std::vector<VirtualCamera*> list;
    return list;
}
uint64_t& Serial() {
    static uint64_t serial = 0;
    return serial;
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    // Normally gone already (OnDisable); never leave a dangling entry behind.
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void VirtualCamera::SetLensValue(float value) {
    if (_lens.orthographic) _lens.orthographicSize = value;
    else _lens.fieldOfView = value;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    ComputeState(deltaTime, _state);
    // Copied after ComputeState, so a lens set there by an override is replaced by the camera's
    // own.
    _state.lens = _lens;
}

void VirtualCamera::ComputeState(float /*deltaTime*/, CameraState& state) {
    Transform* self = transform();
    // Without a target the transform is the source of the pose, so it is written back only when a
    // target has driven it.
    bool moved = false;
    if (Transform* follow = _follow.Get()) {
        state.position = follow->Position() + _followOffset;
        moved = true;
    } else {
        state.position = self->Position();
    }
    if (Transform* look = _lookAt.Get()) {
        const Vector3 dir = look->Position() - state.position;
        // A target closer than about 0.00001 units gives no usable direction to normalize, so the
        // present rotation is kept.
        if (glm::dot(dir, dir) > 1e-10f) {
            Vector3 up(0, 1, 0);
            // Looking almost straight up or down leaves the usual up vector parallel to the view,
            // where a look-at has no defined roll; z takes its place.
            if (std::abs(glm::dot(glm::normalize(dir), up)) > 0.9999f) up = Vector3(0, 0, 1);
            // Left-handed look-at puts +z (our forward) along the direction.
            state.rotation = glm::quatLookAtLH(glm::normalize(dir), up);
            moved = true;
        } else {
            state.rotation = self->Rotation();
        }
    } else {
        state.rotation = self->Rotation();
    }
    if (moved) {
        self->SetPosition(state.position);
        self->SetRotation(state.rotation);
    }
}

std::string VirtualCamera::Description() const { return gameObject() ? gameObject()->Name() : Name(); }

const std::vector<VirtualCamera*>& VirtualCamera::AllEnabled() { return EnabledCameras(); }

VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : EnabledCameras()) {
        // On equal priority the camera enabled last wins: serial 5 beats serial 3.
        if (!best || c->_priority > best->_priority ||
            (c->_priority == best->_priority && c->_activationSerial > best->_activationSerial))
            best = c;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    cameradetail::EnsureCameraSystem();
    _activationSerial = ++Serial();
    EnabledCameras().push_back(this);
    // The state is filled in at once, so it can be read before a brain's next update.
    UpdateCameraState(0.0f);
}

void VirtualCamera::OnDisable() {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
