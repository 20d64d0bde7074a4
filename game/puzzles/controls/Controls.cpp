/*
 * Turns pointer drags, taps and hovers into state changes on a puzzle piece, and turns the piece's
 * state back into a lever's rotation or position, or a renderer's colour. The canvas adapters take
 * pointer events, keep the pointer's id, position and camera, and forward them to a drag or hover
 * handler. Knobs and the roller measure each move from values captured in DragStart, so it must
 * come before DragMove. Controls call FindItem in Awake before using the lever or piece. The
 * roller and toggles also listen to the piece's change event and unsubscribe on destruction.
 */
#include "game/puzzles/controls/Controls.h"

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

namespace {
constexpr float kDeg = 57.29577951308232f;

// std::fmod keeps the sign of its input, so negative remainders are shifted up by a turn: 370
// becomes 10 and -30 becomes 330.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// The scaled axis is read as three Euler angles in degrees. This equals a turn about the axis only
// when it is a unit vector along x, y or z; (1, 1, 0) at 30 gives 30 degrees on both x and y.
engine::Quaternion EulerOf(engine::Vector3 axis, float angle) {
    return engine::Quaternion(glm::radians(axis * angle));
}

void PlayTick(const std::shared_ptr<engine::AudioClip>& clip, bool vibrate) {
    if (!clip) return;
    if (auto* sound = game::SoundManager::Instance()) sound->PlaySound(clip, vibrate, 1.0f);
}

// Input is restricted only while a tutorial is active and its manager exists; the manager then
// decides for the given target.
bool TutorialAllows(const engine::Object* target) {
    if (!Common::IsTutorialActive()) return true;
    auto* tm = game::TutorialManager::Instance();
    return !tm || tm->CanClick(target);
}
}  // namespace

// Signed angle in degrees between -180 and 180. The minus sign makes clockwise positive with y
// pointing up: from (0, 1) to (1, 0) the cross product is -1 and the dot product 0, so atan2 gives
// -90 and the result is 90.
float ClockwiseAngle(engine::Vector2 from, engine::Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    return -std::atan2(cross, dot) * kDeg;
}

// Extracts the part of the rotation that turns about the axis, by projecting the quaternion's
// vector part onto it. A 90 degree turn about z has z and w near 0.707, so atan2 gives 45 and
// doubling gives 90. The axis may have any length, but a zero axis returns 0.
float AngleAbout(const engine::Quaternion& q, engine::Vector3 axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return 0.0f;
    axis /= len;
    const float projection = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return Wrap360(2.0f * std::atan2(projection, q.w) * kDeg);
}

// ---- shared ----

void PuzzleControl::FindItem() {
    if (!_lever) _lever.Reset(transform());
    if (!_item) _item.Reset(gameObject()->GetComponentInParent<IPuzzleItem>());
}

bool PuzzleControl::ItemActive() const {
    auto* item = _item.Get();
    // A control without a piece counts as active, so UIKnob and Draggable still move; Knob and
    // Roller check for a piece themselves and ignore drags without one.
    return !item || item->Active();
}

// ---- knob ----

void Knob::Awake() {
    FindItem();
    if (_setAngleOnInit) SetAngleByState();
}

void Knob::SetAngleByState() {
    auto* item = Item();
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_stateAngles.size())) return;
    // Storing the angle as well as rotating the lever lets the next drag continue from this
    // position.
    _angle = static_cast<float>(_stateAngles[static_cast<size_t>(item->State())]);
    Lever()->SetLocalRotation(EulerOf(_rotationAxis, _angle));
}

// Returns the lever to its configured start angle without touching the piece's state.
void Knob::ResetRotation() {
    _angle = static_cast<float>(_startLeverAngle);
    Lever()->SetLocalRotation(EulerOf(_rotationAxis, _angle));
}

void Knob::SnapAngle() {
    // Rounds down to a multiple of the tick, also below zero: with a tick of 15, 44 becomes 30 and
    // -1 becomes -15. A tick of zero or less leaves the angle as it is.
    if (_tickAngle > 0.0f) _angle = _tickAngle * std::floor(_angle / _tickAngle);
}

engine::Vector2 Knob::Centre(IInteract& intrc) const {
    const engine::Vector3 p = Lever()->Position();
    // In 2D mode the lever's position is already used as pointer coordinates; otherwise it is
    // projected through the interaction's camera, or the main one if there is none.
    if (_2d) return {p.x, p.y};
    auto* cam = intrc.Camera() ? intrc.Camera() : engine::Camera::main();
    if (!cam) return {p.x, p.y};
    const engine::Vector3 s = cam->WorldToScreenPoint(p);
    return {s.x, s.y};
}

// Records the centre, angle and pointer direction that the following moves are measured against.
// Measuring from the start instead of adding up small steps keeps rounding from accumulating.
void Knob::DragStart(IInteract& intrc) {
    if (!Item() || !Item()->Active()) return;
    _centerOnScreen = Centre(intrc);
    _startAngle = _angle;
    _startVector = intrc.PointerPos() - _centerOnScreen;
}

void Knob::DragMove(IInteract& intrc) {
    if (!Item() || !Item()->Active()) return;
    const float d = ClockwiseAngle(_startVector, intrc.PointerPos() - _centerOnScreen);
    const float previous = _angle;
    _prevAngle = _angle;
    _angle = _startAngle + d * _angleDragRatio;
    if (_snap) SnapAngle();
    // The change is compared with the angle of the previous call, after snapping. Vibration
    // follows each change that is large enough, while the sound must also wait out _tickTimeLimit.
    if (std::fabs(_angle - previous) >= _tickAngle) {
        game::Vibration::TriggerSoft();
        const float now = static_cast<float>(engine::Time::time());
        if (_tickSound && now - _lastTickTime > _tickTimeLimit) {
            _lastTickTime = now;
            PlayTick(_tickSound, _tickVibration);
        }
    }
    const engine::Quaternion target = EulerOf(_rotationAxis, _angle);
    if (_lerpRotation) {
        // Covers a share of the remaining way on each call: speed 10 at 0.02 seconds gives 0.2.
        // The clamp stops a long frame from overshooting, and normalizing is needed because a
        // linear blend shortens the quaternion.
        const float t = glm::clamp(engine::Time::deltaTime() * _rotationSpeed, 0.0f, 1.0f);
        Lever()->SetLocalRotation(glm::normalize(glm::lerp(Lever()->LocalRotation(), target, t)));
    } else {
        Lever()->SetLocalRotation(target);
    }
    StateCheck();
}

void Knob::DragEnd(IInteract& intrc) {
    // Runs one last move so that the release position counts towards the final state.
    if (Item() && Item()->Active()) DragMove(intrc);
}

int Knob::StateForAngle(float a) const {
    auto* item = Item();
    // Used when no window contains the angle: state 0 if intermediate states are enabled,
    // otherwise the piece's current state.
    int candidate = _hasIntermediateState ? 0 : (item ? item->State() : 0);
    const float half = _stateAngleRange / 2.0f;
    a = Wrap360(a);
    for (size_t i = 0; i < _stateAngles.size(); ++i) {
        const float target = static_cast<float>(_stateAngles[i]);
        float distance = std::fabs(Wrap360(a - target));
        // With target 0 and a range of 20, an angle of 355 is 355 away one way and 5 the other;
        // the smaller value falls within the half range of 10.
        if (!_lerpRotation) distance = std::min(distance, 360.0f - distance);  // the window wraps
        // Where windows overlap, the lowest index wins.
        if (distance <= half) return static_cast<int>(i);
    }
    return candidate;
}

void Knob::StateCheck() {
    auto* item = Item();
    if (!item) return;
    // A lerped lever lags behind the finger: read where it stands, about its own axis.
    const float a = _lerpRotation ? AngleAbout(Lever()->LocalRotation(), _rotationAxis) : _angle;
    const int next = StateForAngle(a);
    // DragMove calls this on each move, so SetState is limited to real changes.
    if (next != item->State()) item->SetState(next);
}

// ---- canvas knob ----

void UIKnob::Awake() {
    FindItem();
    if (_setAngleOnInit) SetAngleByState();
}

void UIKnob::ApplyRotation() {
    const engine::Quaternion target = EulerOf(_rotationAxis, _angle);
    if (_lerpRotation) {
        const float t = glm::clamp(engine::Time::deltaTime() * _rotationSpeed, 0.0f, 1.0f);
        Lever()->SetLocalRotation(glm::normalize(glm::lerp(Lever()->LocalRotation(), target, t)));
    } else {
        Lever()->SetLocalRotation(target);
    }
}

void UIKnob::SetAngleByState() {
    auto* item = Item();
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_stateSteps.size())) return;
    // Each entry counts rotation steps, not degrees: an entry of 3 with a step of 30 gives 90.
    _angle = _rotationStep * static_cast<float>(_stateSteps[static_cast<size_t>(item->State())]);
    Lever()->SetLocalRotation(EulerOf(_rotationAxis, _angle));
}

void UIKnob::SnapAngle() {
    if (_rotationTick > 0.0f) _angle = _rotationTick * std::floor(_angle / _rotationTick);
}

void UIKnob::DragStart(IInteract& intrc) {
    if (!ItemActive()) return;
    const engine::Vector3 p = Lever()->Position();
    _startAngle = _angle;
    _startVector = intrc.PointerPos() - engine::Vector2(p.x, p.y);
    _dragg = true;
}

void UIKnob::DragMove(IInteract& intrc) {
    // Without a started drag there is no valid start vector to measure from.
    if (!_dragg || !ItemActive()) return;
    const engine::Vector3 p = Lever()->Position();
    const float d = ClockwiseAngle(_startVector, intrc.PointerPos() - engine::Vector2(p.x, p.y));
    _angle = _startAngle + d * _angleDragRatio;
    if (_snap) SnapAngle();
    game::Vibration::TriggerSoft();
    ApplyRotation();
    StateCheck();
}

void UIKnob::StateCheck() {
    auto* item = Item();
    if (!item || _rotationStep <= 0.0f) return;
    // Finds the sector the angle lies in: with a step of 45, -30 wraps to 330 and gives step 7.
    // The guard above keeps the step from being a zero divisor.
    _step = static_cast<int>(std::floor(Wrap360(_angle) / _rotationStep));
    // A step not listed in _stateSteps keeps the current state; with duplicates the first entry
    // wins.
    int state = item->State();
    for (size_t i = 0; i < _stateSteps.size(); ++i)
        if (_stateSteps[i] == _step) {
            state = static_cast<int>(i);
            break;
        }
    item->SetState(state);
}

// ---- roller ----

void Roller::Awake() {
    FindItem();
    if (!Item()) engine::Log::Error("Roller {}: no puzzle piece on it or its parents", gameObject()->Path());
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { Settle(); });
    Settle();
}

void Roller::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
    _settle.Kill();
}

// Eases the lever to the angle of the piece's state. _angle takes the final value at once, so a
// drag begun during the easing starts from that angle. The old tween is killed first so that two
// never drive the same lever.
void Roller::Settle() {
    auto* item = Item();
    if (!item) return;
    _angle = static_cast<float>(item->State() * _rotationAngle);
    _settle.Kill();
    _settle = engine::Tweens::LocalRotateQuaternion(Lever(), EulerOf(_rotationAxis, _angle), _rotationUpdateSmoothness)
                  .SetEase(engine::Ease::InOutCubic);
}

// Requires an active piece and the tutorial's consent. DragEnd relies on this when it uses the
// piece without its own null check.
bool Roller::Allowed() const {
    auto* item = Item();
    if (!item || !item->Active()) return false;
    return TutorialAllows(dynamic_cast<const engine::Object*>(item));
}

void Roller::DragStart(IInteract& intrc) {
    if (!Allowed()) return;
    // Stops the easing, which would otherwise keep rotating the lever against the finger.
    _settle.Kill();
    _startAngle = _angle;
    _prevMoveAngle = _angle;
    _startPos = _horizontalScroll ? intrc.PointerPos().x : intrc.PointerPos().y;
}

void Roller::DragMove(IInteract& intrc) {
    if (!Allowed()) return;
    const float pos = _horizontalScroll ? intrc.PointerPos().x : intrc.PointerPos().y;
    _angle = _startAngle + (pos - _startPos) * _angleDragRatio;
    if (std::fabs(_angle - _prevMoveAngle) >= static_cast<float>(_clickAngle)) {
        // The reference angle moves on even when the time limit mutes the click, so a muted click
        // is not played late.
        _prevMoveAngle = _angle;
        const float now = static_cast<float>(engine::Time::time());
        if (now - _lastClickTime >= _clickTimeLimit) {
            _lastClickTime = now;
            ++_clickSounds;
            PlayTick(_clickSound, _clickVibration);
        }
    }
    const engine::Quaternion target = EulerOf(_rotationAxis, _angle);
    // Vibration is skipped while the pointer rests, because the target rotation then stays the
    // same.
    if (Lever()->LocalRotation() != target) {
        game::Vibration::TriggerSoft();
        Lever()->SetLocalRotation(target);
    }
}

void Roller::DragEnd(IInteract& intrc) {
    if (!Allowed()) return;
    DragMove(intrc);
    // Picks the nearest stop: with 36 degrees per state, 100 / 36 is about 2.78 and gives state 3.
    // A zero _rotationAngle gives state 0 instead of dividing by zero.
    const int state = _rotationAngle != 0 ? static_cast<int>(std::nearbyint(_angle / static_cast<float>(_rotationAngle))) : 0;
    Item()->SetState(state);
    // Settling directly brings the lever onto its stop without depending on SetState to raise a
    // change event.
    Settle();
}

// ---- toggles ----

void Toggle::Awake() {
    FindItem();
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { UpdateRenderer(); });
    UpdateRenderer();
}

void Toggle::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
}

void Toggle::Click(IInteract&) {
    auto* item = Item();
    // An inactive piece blocks both the state change and _onClick; with no piece at all the toggle
    // works as a plain button.
    if (item && !item->Active()) return;
    if (item) item->SetState(item->State() + 1);
    _onClick.Invoke();
}

void Toggle::UpdateRenderer() {
    auto* item = Item();
    // A state with no listed position leaves the lever where it is.
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_statesPos.size())) return;
    Lever()->SetLocalPosition(_statesPos[static_cast<size_t>(item->State())]);
}

void ColorToggle::Awake() {
    FindItem();
    if (!_renderer) _renderer.Reset(gameObject()->GetComponentInParent<engine::Renderer>());
    // Built only after the renderer is resolved, because the wrapper reads that renderer's
    // property block when constructed.
    _rendererWrap = Common::RendererWrap(_renderer.Get());
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { UpdateRenderer(); });
    UpdateRenderer();
}

void ColorToggle::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
}

void ColorToggle::Click(IInteract&) {
    auto* item = Item();
    if (item && item->Active()) item->SetState(item->State() + 1);
}

// Repaints from the current state, both at start and on each change event; a state outside the
// colour list keeps the last tint.
void ColorToggle::UpdateRenderer() {
    auto* item = Item();
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_statesColors.size())) return;
    const engine::Color c = _statesColors[static_cast<size_t>(item->State())];
    if (_setColor) _rendererWrap.SetColor(Common::Constants::kMaterialColorPropName, c);
    if (_setEmissionColor) _rendererWrap.SetColor(Common::Constants::kMaterialEmissionColorPropName, c);
}

// ---- draggable ----

void Draggable::Awake() {
    FindItem();
    if (!_plane) _plane.Reset(transform());
}

bool Draggable::CanDrag() const { return _draggable && ItemActive(); }

engine::Ray Draggable::PointerRay(IInteract& intrc) const {
    auto* cam = intrc.Camera() ? intrc.Camera() : engine::Camera::main();
    // With no camera, the pointer position itself becomes the origin of a ray along +z.
    if (!cam) return engine::Ray{engine::Vector3(intrc.PointerPos(), 0.0f), {0.0f, 0.0f, 1.0f}};
    return cam->ScreenPointToRay(intrc.PointerPos());
}

// No grab offset is recorded, so the first move puts the lever's origin under the pointer.
void Draggable::DragStart(IInteract&) {}

void Draggable::DragMove(IInteract& intrc) {
    if (!CanDrag()) return;
    const engine::Ray ray = PointerRay(intrc);
    auto* plane = _plane ? _plane.Get() : transform();
    const engine::Vector3 normal = plane->Forward();
    const float denom = glm::dot(normal, ray.direction);
    engine::Vector3 hit = ray.origin;  // parallel: the ray's origin
    // Intersects the pointer ray with the plane. For a plane at z 10 facing along z and a ray from
    // the origin along z, the distance is 10 / 1 = 10. The threshold avoids dividing by almost
    // zero.
    if (std::fabs(denom) > 1e-6f) hit = ray.origin + ray.direction * (glm::dot(plane->Position() - ray.origin, normal) / denom);
    const engine::Vector3 current = Lever()->Position();
    // Only x and y follow the hit point; keeping z preserves the lever's depth.
    Lever()->SetPosition({hit.x, hit.y, current.z});
}

void Draggable::DragEnd(IInteract& intrc) {
    if (!CanDrag()) return;
    // The lever is placed at the release point before HandleDragEnd receives the ray.
    DragMove(intrc);
    HandleDragEnd(PointerRay(intrc));
}

// ---- canvas adapters ----

void UIDragHandler::Awake() {
    _handler.Reset(gameObject()->GetComponentInChildren<Common::IDraggHandler>(true));
}

void UIDragHandler::OnPointerDown(engine::ui::PointerEventData& e) {
    // One drag runs at a time, and pointers with an id above 0 are refused unless _multitouch is
    // set.
    if (_drag || (e.PointerId > 0 && !_multitouch)) return;
    _drag = true;
    _pointerId = e.PointerId;
    _pointerPos = _pointerStartPos = e.Position;
    const engine::Vector3 own = transform()->Position();
    _pointerOffset = e.Position - engine::Vector2(own.x, own.y);
    _pointerCamera.Reset(e.PressEventCamera.Get());
    if (auto* h = _handler.Get()) h->DragStart(*this);
}

bool UIDragHandler::GetPointerPos(int pointerId, engine::Vector2& out) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId == pointerId) {
            out = t.position;
            return true;
        }
    }
    // Ids of 0 and below fall back to the held left mouse button, after the touches have been
    // checked for a matching finger.
    if (pointerId <= 0 && engine::Input::GetMouseButton(0)) {
        out = engine::Input::mousePosition();
        return true;
    }
    return false;
}

void UIDragHandler::Update() {
    if (!_drag) return;
    engine::Vector2 p;
    if (!GetPointerPos(_pointerId, p)) {
        // The touch vanished without a pointer-up reaching us: end the drag where it was.
        Finish(_pointerPos);
        return;
    }
    _pointerPos = p;
    // Sent every frame while held, even if the pointer is still, so a handler that eases a little
    // per call keeps catching up.
    if (auto* h = _handler.Get()) h->DragMove(*this);
}

void UIDragHandler::OnPointerUp(engine::ui::PointerEventData& e) {
    if (!_drag || e.PointerId != _pointerId) return;
    Finish(e.Position);
}

void UIDragHandler::OnDisable() {
    // A disabled object would stop polling, so the drag is closed at the last known position.
    if (_drag) Finish(_pointerPos);
}

void UIDragHandler::Finish(engine::Vector2 at) {
    // Cleared before DragEnd so that a handler which disables this object does not end the drag
    // twice. The pointer id is reset afterwards and is still valid during the callback.
    _drag = false;
    _pointerPos = at;
    if (auto* h = _handler.Get()) h->DragEnd(*this);
    _pointerId = -1;
}

void UIHoverHandler::Awake() {
    _handler.Reset(gameObject()->GetComponentInChildren<Common::IHoverHandler>(true));
}

void UIHoverHandler::OnPointerEnter(engine::ui::PointerEventData& e) {
    if (_hover) return;
    _hover = true;
    _pointerId = e.PointerId;
    _pointerPos = e.Position;
    _pointerCamera.Reset(e.EnterEventCamera.Get());
    if (auto* h = _handler.Get()) h->HoverEnter(*this);
}

void UIHoverHandler::OnPointerExit(engine::ui::PointerEventData& e) {
    // Only the pointer that began the hover can end it; other pointers entering or leaving
    // meanwhile are ignored.
    if (!_hover || e.PointerId != _pointerId) return;
    _hover = false;
    _pointerPos = e.Position;
    _pointerCamera.Reset(e.EnterEventCamera.Get());
    if (auto* h = _handler.Get()) h->HoverExit(*this);
}

// ---- registration ----

void Knob::RegisterType() {
    engine::meta::Class<Knob>("Knob")
        .Base<engine::Component>()
        .Field("_lever", &Knob::_lever)
        .Field("_startLeverAngle", &Knob::_startLeverAngle)
        .Field("_stateAngles", &Knob::_stateAngles)
        .Field("_stateAngleRange", &Knob::_stateAngleRange)
        .Field("_rotationAxis", &Knob::_rotationAxis)
        .Field("_hasIntermediateState", &Knob::_hasIntermediateState)
        .Field("_2d", &Knob::_2d)
        .Field("_angleDragRatio", &Knob::_angleDragRatio)
        .Field("_setAngleOnInit", &Knob::_setAngleOnInit)
        .Field("_snap", &Knob::_snap)
        .Field("_tickAngle", &Knob::_tickAngle)
        .Field("_tickSound", &Knob::_tickSound)
        .Field("_tickVibration", &Knob::_tickVibration)
        .Field("_tickTimeLimit", &Knob::_tickTimeLimit)
        .Field("_rotationSpeed", &Knob::_rotationSpeed)
        .Field("_lerpRotation", &Knob::_lerpRotation)
        .Method("SnapAngle", &Knob::SnapAngle)
        .Method("SetAngleByState", &Knob::SetAngleByState)
        .Method("ResetRotation", &Knob::ResetRotation);
}

void UIKnob::RegisterType() {
    engine::meta::Class<UIKnob>("UIKnob")
        .Base<engine::Component>()
        .Field("_lever", &UIKnob::_lever)
        .Field("_stateSteps", &UIKnob::_stateSteps)
        .Field("_rotationTick", &UIKnob::_rotationTick)
        .Field("_rotationStep", &UIKnob::_rotationStep)
        .Field("_rotationAxis", &UIKnob::_rotationAxis)
        .Field("_snap", &UIKnob::_snap)
        .Field("_angleDragRatio", &UIKnob::_angleDragRatio)
        .Field("_setAngleOnInit", &UIKnob::_setAngleOnInit)
        .Field("_rotationSpeed", &UIKnob::_rotationSpeed)
        .Field("_lerpRotation", &UIKnob::_lerpRotation)
        .Method("SnapAngle", &UIKnob::SnapAngle)
        .Method("SetAngleByState", &UIKnob::SetAngleByState);
}

void Roller::RegisterType() {
    engine::meta::Class<Roller>("Roller")
        .Base<engine::Component>()
        .Field("_lever", &Roller::_lever)
        .Field("_rotationAngle", &Roller::_rotationAngle)
        .Field("_rotationAxis", &Roller::_rotationAxis)
        .Field("_angleDragRatio", &Roller::_angleDragRatio)
        .Field("_horizontalScroll", &Roller::_horizontalScroll)
        .Field("_clickAngle", &Roller::_clickAngle)
        .Field("_clickTimeLimit", &Roller::_clickTimeLimit)
        .Field("_rotationUpdateSmoothness", &Roller::_rotationUpdateSmoothness)
        .Field("_clickSound", &Roller::_clickSound)
        .Field("_clickVibration", &Roller::_clickVibration);
}

void Toggle::RegisterType() {
    // The registered name is "PuzzleToggle", which differs from the class name, so lookups by type
    // name must use that string.
    engine::meta::Class<Toggle>("PuzzleToggle")
        .Base<engine::Component>()
        .Field("_lever", &Toggle::_lever)
        .Field("_statesPos", &Toggle::_statesPos)
        .Field("_onClick", &Toggle::_onClick);
}

void ColorToggle::RegisterType() {
    engine::meta::Class<ColorToggle>("ColorToggle")
        .Base<engine::Component>()
        .Field("_setColor", &ColorToggle::_setColor)
        .Field("_setEmissionColor", &ColorToggle::_setEmissionColor)
        .Field("_statesColors", &ColorToggle::_statesColors)
        .Field("_renderer", &ColorToggle::_renderer);
}

void Draggable::RegisterType() {
    engine::meta::Class<Draggable>("Draggable")
        .Base<engine::Component>()
        .Field("_draggable", &Draggable::_draggable)
        .Field("_lever", &Draggable::_lever)
        .Field("_plane", &Draggable::_plane);
}

void UIDragHandler::RegisterType() {
    engine::meta::Class<UIDragHandler>("UIDragHandler").Base<engine::Component>().Field("_multitouch", &UIDragHandler::_multitouch);
}

void UIHoverHandler::RegisterType() {
    engine::meta::Class<UIHoverHandler>("UIHoverHandler").Base<engine::Component>();
}

void RegisterTypes() {
    Knob::RegisterType();
    UIKnob::RegisterType();
    Roller::RegisterType();
    Toggle::RegisterType();
    ColorToggle::RegisterType();
    Draggable::RegisterType();
    UIDragHandler::RegisterType();
    UIHoverHandler::RegisterType();
}

}  // namespace Puzzles::Controls
