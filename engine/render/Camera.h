#pragma once
// A camera component: it looks along its transform's forward (+z) axis, with its up (+y) up.
// Projection math (world <-> screen, rays) is plain CPU work and runs headless; it reads the
// screen size from Screen.
//
// Screen points are pixels with the origin at the lower left of the play area; their z is the
// distance in world units in front of the camera (along its forward axis). Viewport points are
// the same in 0..1 units of the camera's viewport rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    /// The enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
    static Camera* main();
    /// Enabled cameras in draw order (depth, then enable order).
    static std::vector<Camera*> allCameras();

    const char* TypeName() const override { return "Camera"; }
    static void RegisterType();

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool ortho) { _orthographic = ortho; }
    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Half the view's height in world units (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) { _near = d; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float d) { _far = d; }

    /// Draw order: lower depth draws first (so higher depth ends on top).
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& c) { _background = c; }
    /// Viewport in 0..1 units of the screen (x, y = lower-left).
    const Rect& ViewportRect() const { return _rect; }
    void SetViewportRect(const Rect& r) { _rect = r; }
    /// Bit i set = objects on layer i are drawn.
    uint32_t CullingMask() const { return static_cast<uint32_t>(_cullingMask); }
    void SetCullingMask(uint32_t mask) { _cullingMask = static_cast<int32_t>(mask); }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (CullingMask() >> layer) & 1u; }

    /// The viewport in Screen pixels.
    Rect PixelRect() const;
    float Aspect() const;

    Matrix4 WorldToCameraMatrix() const;  ///< view matrix (camera looks down -z in its space)
    Matrix4 ProjectionMatrix() const;     ///< GL clip space
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Ray from the near plane through a screen point (z ignored), direction unit length.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.0f)); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewportToScreen(const Vector3& v) const;
    Vector3 ScreenToViewport(const Vector3& s) const;

    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _depth = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _background{0.19f, 0.30f, 0.47f, 1.0f};
    Rect _rect{0, 0, 1, 1};
    int32_t _cullingMask = -1;  // bit i = layer i; signed so scene files can say -1 for all
    uint64_t _enableSerial = 0;
};

}  // namespace engine
