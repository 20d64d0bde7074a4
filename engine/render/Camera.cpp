/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list, which main() and allCameras() read. The conversions go
 * through the viewport's 0..1 space: the world-to-screen direction uses the view and projection
 * matrices, while the way back builds a ray and walks along it. Matrices are recomputed on each
 * call, so changes to the transform or screen size show at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
// Allocated once and never freed, so cameras disabled during static destruction still find a valid
// list.
std::vector<Camera*>& Registry() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
uint64_t g_enableSerial = 0;
}  // namespace

void Camera::OnEnable() {
    _enableSerial = ++g_enableSerial;
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    const auto& list = Registry();
    for (Camera* c : list)
        if (c->gameObject() && c->gameObject()->Tag() == "MainCamera") return c;
    return list.empty() ? nullptr : list.front();
}

// Returns a copy, so callers may enable or disable cameras while looping over it. The stable sort
// keeps enable order among equal depths.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->_depth < b->_depth; });
    return out;
}

Rect Camera::PixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return Rect{_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A viewport without height gives 1 instead of a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    // Camera space looks down -z (GL style) while the camera looks along +z in the world: the
    // flip of z is the last step.
    Transform* t = transform();
    // Built from position and rotation only, so the transform's scale does not affect the view.
    Matrix4 world = glm::translate(Matrix4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // The size is half the height: size 5 with aspect 2 shows 20 by 10 world units.
    if (_orthographic)
        return glm::ortho(-_orthographicSize * aspect, _orthographicSize * aspect, -_orthographicSize,
                          _orthographicSize, _near, _far);
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

Vector3 Camera::ViewportToScreen(const Vector3& v) const {
    Rect r = PixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewport(const Vector3& s) const {
    Rect r = PixelRect();
    return Vector3(r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f,
                   s.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    // Avoids dividing by zero for a point in the camera's plane. In perspective, points behind the
    // camera have negative w, which mirrors x and y, so callers must check that the returned z is
    // positive.
    float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreen(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Worked out in the camera's own frame (x right, y up, z forward) rather than through the
    // inverse projection, which loses precision with a distant far plane.
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    float aspect = Aspect();
    Vector3 origin, dir;
    if (_orthographic) {
        origin = Vector3(nx * _orthographicSize * aspect, ny * _orthographicSize, _near);
        dir = Vector3(0, 0, 1);
    } else {
        float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
        dir = glm::normalize(Vector3(nx * tanHalf * aspect, ny * tanHalf, 1.0f));
        // Stretches the unit direction until its z equals the near distance. With a 60 degree view
        // and near 0.3, the top centre has direction (0, 0.5, 0.866) and origin (0, 0.173, 0.3).
        origin = dir * (_near / dir.z);
    }
    Transform* t = transform();
    Quaternion q = t->Rotation();
    return Ray{t->Position() + q * origin, glm::normalize(q * dir)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewport(screen)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Ray ray = ViewportPointToRay(viewport);
    Vector3 forward = transform()->Forward();
    // Distance along the ray from its near-plane origin to the plane `viewport.z` in front.
    float along = glm::dot(ray.direction, forward);
    if (std::fabs(along) < 1e-12f) return ray.origin;
    return ray.origin + ray.direction * ((viewport.z - _near) / along);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewport(screen));
}

}  // namespace engine
