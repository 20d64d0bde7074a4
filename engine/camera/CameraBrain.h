#pragma once
// Sits on the rendering camera and moves it to the live virtual camera each frame, blending
// when the live camera changes, then raises CameraUpdated. Runs in FramePhase::Camera (after
// tweens, before LateUpdate).
//
// A blend starts in the frame the new camera becomes live, at progress 0, and advances with
// each following frame; the frame in which it completes already reports IsBlending() false.
// A change of camera during a blend blends from the running blend, which keeps moving.
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;

class CameraBrain : public Component {
public:
    const char* TypeName() const override { return "CameraBrain"; }
    static void RegisterType();

    CameraBrain();
    ~CameraBrain() override;

    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { _defaultBlend = blend; }
    /// Blends for particular pairs, checked before the default: exact names first, then
    /// "*" -> to, then from -> "*".
    void AddCustomBlend(CustomCameraBlend blend) { _customBlends.push_back(std::move(blend)); }
    void ClearCustomBlends() { _customBlends.clear(); }
    const std::vector<CustomCameraBlend>& CustomBlends() const { return _customBlends; }
    /// The blend used from one camera to another.
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    /// Use unscaled time (blends keep going while the game is paused).
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    /// The live virtual camera (null when none is enabled).
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blend != nullptr; }
    /// Time through the running blend, 0..1 (0 when not blending).
    float BlendProgress() const;
    /// The incoming camera's weight in the running blend, after easing (0 when not blending).
    float BlendWeight() const;
    /// The camera the running blend goes to.
    VirtualCamera* BlendIncomingCamera() const;
    /// The camera the running blend comes from; null when it comes from another blend.
    VirtualCamera* BlendOutgoingCamera() const;
    /// The outgoing side's description: a camera's name, or "A -> B" names for a blend.
    std::string BlendOutgoingDescription() const;

    /// What the rendering camera was given in the last update.
    const CameraState& Output() const { return _output; }
    bool HasOutput() const { return _hasOutput; }

    /// Raised every frame after the camera was moved.
    Event<CameraBrain*> CameraUpdated;
    /// The live camera changed: (incoming, outgoing); either may be null.
    Event<VirtualCamera*, VirtualCamera*> CameraActivated;

    /// One update by `deltaTime` seconds (the camera phase calls this for every brain).
    void ManualUpdate(float deltaTime);

    /// Enabled brains.
    static const std::vector<CameraBrain*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend;
    void ApplyOutput();

    CameraBlendDefinition _defaultBlend;
    std::vector<CustomCameraBlend> _customBlends;
    bool _ignoreTimeScale = false;
    Ref<VirtualCamera> _live;
    std::unique_ptr<Blend> _blend;
    CameraState _output;
    bool _hasOutput = false;
};

namespace camera {
/// Registers the virtual cameras, the orbit rig and the brain with the type registry.
void RegisterTypes();
}  // namespace camera

}  // namespace engine
