#pragma once
// A tappable scene object: a tap that the tutorial, the focus and the camera targets allow
// plays the click feedback and raises OnClick, which the level scene wires to what it means.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/physics/Collider.h"

#include <memory>
#include <vector>

namespace game {

class CameraFocusTarget;

class Clickable : public engine::Component {
public:
    const char* TypeName() const override { return "Clickable"; }
    static void RegisterType();

    /// Whether the object reacts to taps (and, with the collider handler, catches rays).
    virtual void SetEnabled(bool value);
    virtual void SetAnimBlock(bool value);
    virtual void Click();
    void ForceClick();
    void SetColliderHandler(bool value);
    void SetChild(bool status) { _isChild = status; }
    /// True when no camera targets are listed or one of them is the current focus target.
    bool CameraCheck() const;

    engine::SceneEvent<> OnClick;
    bool Enabled = true;
    bool animBlock = false;
    engine::SceneEvent<> OnAnimBlockChanged;

protected:
    void Awake() override;
    void PlayFeedback();

    bool _vibration = false;
    std::shared_ptr<engine::AudioClip> _clickSound;
    bool _isChild = false;
    bool _isColliderHandler = true;
    std::vector<engine::Ref<CameraFocusTarget>> _cameraFocusTargets;
    engine::Ref<engine::Collider> _collider;
};

/// A Clickable that switches its mesh collider, whatever the collider-handler flag says.
class ClickableMesh : public Clickable {
public:
    const char* TypeName() const override { return "ClickableMesh"; }
    static void RegisterType();
    void SetEnabled(bool value) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Collider> _meshCollider;
};

}  // namespace game
