#pragma once
// Input controls that puzzles put on their pieces: a knob turned by circling the finger, a
// roller turned by sliding, toggles that step through states on a tap, a free drag on a plane,
// and the adapters that feed the same calls from canvas pointer events. Each control finds
// the piece it belongs to (the first IPuzzleItem on its object or a parent) and reads or
// writes its State; the piece's Active flag switches the control off.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"

#include <memory>
#include <vector>

namespace Puzzles::Controls {

using Common::IInteract;
using Common::InteractType;
using Common::IPuzzleItem;

/// Shared plumbing: the lever (default own transform) and the piece.
class PuzzleControl : public engine::Component {
public:
    IPuzzleItem* Item() const { return _item.Get(); }
    engine::Transform* Lever() const { return _lever ? _lever.Get() : transform(); }
    /// No piece, or an active one.
    bool ItemActive() const;

protected:
    void FindItem();

    engine::Ref<engine::Transform> _lever;
    engine::Ref<IPuzzleItem> _item;
};

/// Signed angle in degrees from `from` to `to` on a y-up screen; clockwise is positive.
float ClockwiseAngle(engine::Vector2 from, engine::Vector2 to);
/// The angle (0..360) of a rotation about an axis (the twist part of the rotation).
float AngleAbout(const engine::Quaternion& rotation, engine::Vector3 axis);

class Knob : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Knob"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;

    void SnapAngle();
    void SetAngleByState();
    void ResetRotation();
    float Angle() const { return _angle; }
    /// The state an angle selects (the piece's current one when no window holds it).
    int StateForAngle(float angle) const;

protected:
    void Awake() override;

private:
    void StateCheck();
    engine::Vector2 Centre(IInteract& intrc) const;

    int _startLeverAngle = -1;
    std::vector<int> _stateAngles{45, 90, 135};
    float _stateAngleRange = 10.0f;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    bool _hasIntermediateState = false;
    bool _2d = false;
    float _angleDragRatio = 1.0f;
    bool _setAngleOnInit = false;
    bool _snap = false;
    float _tickAngle = 1.0f;
    std::shared_ptr<engine::AudioClip> _tickSound;
    bool _tickVibration = false;
    float _tickTimeLimit = 0.0f;
    float _rotationSpeed = 1.0f;
    bool _lerpRotation = false;
    float _angle = 0.0f, _prevAngle = 0.0f, _startAngle = 0.0f;
    engine::Vector2 _startVector{0.0f}, _centerOnScreen{0.0f};
    float _lastTickTime = -1e9f;
};

class UIKnob : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "UIKnob"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override { _dragg = false; }
    void SnapAngle();
    void SetAngleByState();
    float Angle() const { return _angle; }

protected:
    void Awake() override;

private:
    void StateCheck();
    void ApplyRotation();

    std::vector<int> _stateSteps{5, 10};
    float _rotationTick = 1.0f;
    float _rotationStep = 10.0f;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    bool _snap = false;
    float _angleDragRatio = 1.0f;
    bool _setAngleOnInit = false;
    float _rotationSpeed = 1.0f;
    bool _lerpRotation = false;
    int _step = 0;
    float _angle = 0.0f, _startAngle = 0.0f;
    engine::Vector2 _startVector{0.0f};
    bool _dragg = false;
};

class Roller : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Roller"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;
    float Angle() const { return _angle; }
    int ClickSounds() const { return _clickSounds; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Allowed() const;
    void Settle();

    int _rotationAngle = 36;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    float _angleDragRatio = 1.0f;
    bool _horizontalScroll = false;
    int _clickAngle = 2;
    float _clickTimeLimit = 0.1f;
    float _rotationUpdateSmoothness = 0.2f;
    std::shared_ptr<engine::AudioClip> _clickSound;
    bool _clickVibration = false;
    float _angle = 0.0f, _startAngle = 0.0f, _startPos = 0.0f, _lastClickTime = -1e9f;
    float _prevMoveAngle = 0.0f;
    int _clickSounds = 0;
    engine::Tween _settle;
    uint64_t _token = 0;
};

class Toggle : public PuzzleControl, public Common::IClickHandler, public Common::IRenderer {
public:
    const char* TypeName() const override { return "Toggle"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Click; }
    void Click(IInteract& intrc) override;
    void UpdateRenderer() override;

    engine::SceneEvent<> _onClick;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Vector3> _statesPos;
    uint64_t _token = 0;
};

class ColorToggle : public PuzzleControl, public Common::IClickHandler, public Common::IRenderer {
public:
    const char* TypeName() const override { return "ColorToggle"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Click; }
    void Click(IInteract& intrc) override;
    void UpdateRenderer() override;
    const Common::RendererWrap& Wrap() const { return _rendererWrap; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _setColor = true;
    bool _setEmissionColor = true;
    std::vector<engine::Color> _statesColors;
    Common::RendererWrap _rendererWrap;
    engine::Ref<engine::Renderer> _renderer;
    uint64_t _token = 0;
};

class Draggable : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Draggable"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;
    virtual bool CanDrag() const;
    virtual void HandleDragEnd(engine::Ray ray) { (void)ray; }

protected:
    void Awake() override;
    engine::Ray PointerRay(IInteract& intrc) const;

    bool _draggable = true;
    engine::Ref<engine::Transform> _plane;
};

/// Feeds a canvas object's pointer down/up to the first drag handler on it or its children,
/// and moves it every frame from the pressing touch.
class UIDragHandler : public engine::Component,
                      public IInteract,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
public:
    const char* TypeName() const override { return "UIDragHandler"; }
    static void RegisterType();

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    engine::Vector2 PointerPos() const override { return _pointerPos; }
    engine::Camera* Camera() const override { return _pointerCamera.Get(); }
    int PointerId() const { return _pointerId; }
    engine::Vector2 PointerStartPos() const { return _pointerStartPos; }
    engine::Vector2 PointerOffset() const { return _pointerOffset; }
    bool Dragging() const { return _drag; }
    /// Where that touch is now; false when it is gone.
    static bool GetPointerPos(int pointerId, engine::Vector2& out);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Finish(engine::Vector2 at);

    bool _multitouch = false;
    bool _drag = false;
    engine::Ref<Common::IDraggHandler> _handler;
    int _pointerId = -1;
    engine::Vector2 _pointerPos{0.0f}, _pointerStartPos{0.0f}, _pointerOffset{0.0f};
    engine::Ref<engine::Camera> _pointerCamera;
};

class UIHoverHandler : public engine::Component,
                       public IInteract,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler {
public:
    const char* TypeName() const override { return "UIHoverHandler"; }
    static void RegisterType();

    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    engine::Vector2 PointerPos() const override { return _pointerPos; }
    engine::Camera* Camera() const override { return _pointerCamera.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<Common::IHoverHandler> _handler;
    bool _hover = false;
    int _pointerId = -1;
    engine::Vector2 _pointerPos{0.0f};
    engine::Ref<engine::Camera> _pointerCamera;
};

/// Registers the controls.
void RegisterTypes();

}  // namespace Puzzles::Controls
