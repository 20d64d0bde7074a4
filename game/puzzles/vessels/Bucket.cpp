/*
 * Turns moves on a vessel into changes of its water units and plays the matching animation. Tap
 * and PourInto change the units first, then start a sequence that reads the new fill ratio as its
 * goal, then report the move to the puzzle. _filled holds the ratio on show and trails the units
 * until the sequence catches up. _animating is raised when a sequence starts and lowered when it
 * completes, and it blocks taps and drags in between. A pour also raises it on the receiving
 * vessel, whose own fill animation lowers it.
 */
#include "game/puzzles/vessels/Bucket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/vessels/VesselsPuzzle.h"

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The puzzle is looked up from the vessel's parents on each call; a null vessel gives null, which
// callers test.
VesselsPuzzle* PuzzleOf(const VesselsPuzzleItem* vessel) {
    return vessel ? vessel->gameObject()->GetComponentInParent<VesselsPuzzle>() : nullptr;
}

}  // namespace

// ---- the water surface ----

void BucketWater::SetLevel(float ratio) {
    engine::Transform* t = transform();
    engine::Vector3 p = t->LocalPosition();
    // Only the local y is replaced. With the default curve, a _refHeight of 2 and a ratio of 0.25,
    // the surface stands at 0.5.
    p.y = _heightCurve.Evaluate(ratio, ratio) * _refHeight;
    t->SetLocalPosition(p);
    const float s = _scaleCurve.Evaluate(ratio, 1.0f) * _refScale;
    engine::Vector3 scale = t->LocalScale();
    scale.x = s;
    (_scaleInXY ? scale.y : scale.z) = s;
    t->SetLocalScale(scale);
}

// ---- the vessel's body ----

void Bucket::Awake() {
    Draggable::Awake();
    // The initial point marks the vessel's foot while the rest position is its middle, hence half
    // the height: a vessel of height 1 rests 0.5 above the point.
    _restPosition = _initialPoint ? _initialPoint->Position() + transform()->Up() * (_height * 0.5f) : transform()->Position();
    // With no levers given the body itself becomes the only lever, so the tilt loops need no
    // separate case.
    if (_rotateLevers.empty()) _rotateLevers.emplace_back(transform());
    _leverRest.clear();
    // A missing lever still gets an entry, which keeps _leverRest on the same indices as
    // _rotateLevers.
    for (auto& lever : _rotateLevers) _leverRest.push_back(lever ? lever->LocalRotation() : engine::Quaternion(1, 0, 0, 0));
    const VesselsPuzzleItem* vessel = Vessel();
    ShowLevel(vessel ? vessel->FilledRatio() : 0.0f);
    if (auto* ps = _waterParticle.Get()) ps->Stop();
}

void Bucket::OnDestroy() { _sequence.Kill(); }

void Bucket::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // Written as a negated test so that NaN, which fails every comparison, is reported too.
    if (!(_height > 0.0f && std::isfinite(_height)))
        out.push_back({gameObject(), "Bucket._height", fmt::format("{} must be positive: the pour stands the vessel that high above the other", _height)});
    if (!(_radius >= 0.0f && std::isfinite(_radius)))
        out.push_back({gameObject(), "Bucket._radius", fmt::format("{} must not be negative", _radius)});
    // Counts at least one lever because Awake supplies the body when the list is empty.
    const size_t levers = std::max<size_t>(1, _rotateLevers.size());
    if (_onEmptyRotateAngles.size() > levers)
        out.push_back({gameObject(), "Bucket._onEmptyRotateAngles",
                       fmt::format("{} angles for {} lever(s): the extra ones tilt nothing", _onEmptyRotateAngles.size(), levers)});
}

VesselsPuzzleItem* Bucket::Vessel() const { return dynamic_cast<VesselsPuzzleItem*>(Item()); }

engine::Vector3 Bucket::RestPosition() const { return _restPosition; }

std::vector<engine::Transform*> Bucket::Levers() const {
    std::vector<engine::Transform*> levers;
    for (auto& lever : _rotateLevers) levers.push_back(lever.Get());
    return levers;
}

void Bucket::Click(Puzzles::Common::IInteract&) { Tap(); }

void Bucket::Tap() {
    VesselsPuzzleItem* vessel = Vessel();
    VesselsPuzzle* puzzle = PuzzleOf(vessel);
    // A null target stands for a tap, both here and in MoveMade below.
    if (_animating || !vessel || !puzzle || !puzzle->MoveAllowed(vessel, nullptr)) return;
    switch (vessels::TapOf(_fillOnClick, vessel->Filled(), vessel->MaxAmount())) {
        case vessels::TapEffect::Fill:
            // The units change before the animation starts, since AnimateFill takes its goal from
            // FilledRatio().
            vessel->Fill();
            AnimateFill(kStream);
            if (auto* sound = _waterSound.Get()) sound->Play();
            break;
        case vessels::TapEffect::Empty:
            vessel->Empty();
            AnimatePourOut(kStream);
            break;
        case vessels::TapEffect::None:
            Vibration::TriggerSoft();  // a full tap vessel, an empty one: the tap still answers
            return;
    }
    Vibration::Trigger();
    puzzle->MoveMade(vessel, nullptr);
}

bool Bucket::CanDrag() const {
    const VesselsPuzzleItem* vessel = Vessel();
    const VesselsPuzzle* puzzle = PuzzleOf(vessel);
    return Draggable::CanDrag() && !_animating && puzzle && puzzle->MoveAllowed(vessel, nullptr, true);
}

void Bucket::HandleDragEnd(engine::Ray ray) {
    VesselsPuzzleItem* vessel = Vessel();
    if (!vessel) return;
    // The ray starts a vessel's width in front of this one, so a vessel standing at the same
    // depth under the finger is met too; this vessel's own colliders are passed over.
    const engine::Vector3 dir = glm::length(ray.direction) > 0.0f ? glm::normalize(ray.direction) : engine::Vector3(0, 0, 1);
    // With the default radius 0.5 and height 1 the ray starts 2 units back. The same 2 are added
    // to its length, so the reach beyond the vessel stays kDropReach.
    const float back = 2.0f * _radius + _height;
    const engine::Ray probe{transform()->Position() - dir * back, dir};
    for (const auto& hit : engine::Physics::RaycastAll(probe, kDropReach + back)) {
        if (!hit.collider) continue;
        auto* target = hit.collider->gameObject()->GetComponentInParent<VesselsPuzzleItem>();
        if (target == vessel) continue;
        // The first hit that is not this vessel decides the drop: if it is no vessel, or the pour
        // is refused, the search stops and the vessel glides home.
        if (target && PourInto(target)) return;
        break;
    }
    GlideBack(kGlideBack);
}

bool Bucket::PourInto(VesselsPuzzleItem* target) {
    VesselsPuzzleItem* vessel = Vessel();
    VesselsPuzzle* puzzle = PuzzleOf(vessel);
    if (!vessel || !target || target == vessel || !puzzle || !puzzle->MoveAllowed(vessel, target)) return false;
    // Fill returns the units the target took, and only those leave this vessel: if it holds 5 and
    // the target takes 3, 2 stay here. When nothing is taken, no move is reported.
    const int32_t amount = target->Fill(vessel->Filled());
    if (amount <= 0) return false;
    vessel->Empty(amount);
    AnimatePourInto(target, kStream);
    Vibration::Trigger();
    puzzle->MoveMade(vessel, target);
    return true;
}

// ---- animations ----

void Bucket::ShowLevel(float ratio) {
    _filled = ratio;
    if (auto* water = _water.Get()) water->SetLevel(ratio);
}

engine::Tween Bucket::LevelTween(float to, float duration) {
    // The tween is filed under this object, which is how StopAnimation can end it with
    // Tweens::Kill(this).
    return engine::Tweens::To(this, [this] { return _filled; }, [this](float v) { ShowLevel(v); }, to, duration);
}

void Bucket::StartStream(engine::Vector3 at) {
    if (auto* ps = _waterParticle.Get()) {
        ps->transform()->SetPosition(at);
        ps->Play();
    }
    if (auto* sound = _waterSound.Get()) sound->Play();
}

void Bucket::StopStream() {
    if (auto* ps = _waterParticle.Get()) ps->Stop();
}

void Bucket::StopAnimation() {
    // The tweens go first; one still running could overwrite the pose and level restored below.
    _sequence.Kill();
    engine::Tweens::Kill(this);
    StopStream();
    transform()->SetPosition(_restPosition);
    for (size_t i = 0; i < _rotateLevers.size() && i < _leverRest.size(); ++i)
        if (auto* lever = _rotateLevers[i].Get()) lever->SetLocalRotation(_leverRest[i]);
    const VesselsPuzzleItem* vessel = Vessel();
    ShowLevel(vessel ? vessel->FilledRatio() : 0.0f);
    // Lowered by hand because in a finished animation the completion callback does it.
    _animating = false;
}

void Bucket::AnimateFill(float duration) {
    const VesselsPuzzleItem* vessel = Vessel();
    if (!vessel) return;
    // Also called on the receiver of a pour, where _animating is already up; the completion
    // callback below is what frees that vessel again.
    _sequence.Kill();
    _animating = true;
    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(LevelTween(vessel->FilledRatio(), duration));
    _sequence.OnComplete([this] { _animating = false; });
}

void Bucket::GlideBack(float duration) {
    _sequence.Kill();
    _animating = true;
    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(engine::Tweens::Move(transform(), _restPosition, duration));
    _sequence.OnComplete([this] { _animating = false; });
}

void Bucket::AnimatePourOut(float duration) {
    const VesselsPuzzleItem* vessel = Vessel();
    if (!vessel) return;
    _sequence.Kill();
    _animating = true;
    // The tween starts from the level on show, while the goal comes from the units, which the move
    // has already changed.
    const float from = _filled, to = vessel->FilledRatio();
    engine::Transform* t = transform();
    _sequence = engine::Tweens::NewSequence();
    for (size_t i = 0; i < _rotateLevers.size(); ++i) {
        auto* lever = _rotateLevers[i].Get();
        // A missing lever is passed over, and one without an angle of its own gets 0 and stays
        // upright.
        if (!lever || i >= _leverRest.size()) continue;
        const float angle = -(i < _onEmptyRotateAngles.size() ? _onEmptyRotateAngles[i] : 0.0f);
        const engine::Quaternion tilted = _leverRest[i] * glm::angleAxis(glm::radians(angle), engine::Vector3(0, 0, 1));
        _sequence.Join(engine::Tweens::LocalRotateQuaternion(lever, tilted, kTilt));
    }
    // Going from 1 to 0, the level drops to 0.7 during the tilt and the stream takes it the rest
    // of the way.
    _sequence.Join(LevelTween(from + (to - from) * kTiltShare, kTilt));
    // The spout is worked out when the callback runs, not when the sequence is built, because the
    // body may have tilted by then.
    _sequence.AppendCallback([this, t] { StartStream(t->Position() + t->Up() * (_height * 0.5f) + t->Rotation() * _waterOffset); });
    _sequence.Append(LevelTween(to, duration));
    _sequence.AppendCallback([this] { StopStream(); });
    _sequence.AppendInterval(kPause);
    bool first = true;
    for (size_t i = 0; i < _rotateLevers.size() && i < _leverRest.size(); ++i)
        if (auto* lever = _rotateLevers[i].Get()) {
            auto back = engine::Tweens::LocalRotateQuaternion(lever, _leverRest[i], kReturn);
            // The first lever is appended so that the return waits for the pause; the others join
            // it and turn at the same time.
            if (first) _sequence.Append(back);
            else _sequence.Join(back);
            first = false;
        }
    _sequence.OnComplete([this] { _animating = false; });
}

void Bucket::AnimatePourInto(VesselsPuzzleItem* target, float duration) {
    const VesselsPuzzleItem* vessel = Vessel();
    if (!vessel || !target) return;
    _sequence.Kill();
    _animating = true;
    engine::Transform* t = transform();
    Bucket* other = target->GetBucket();
    // A target without a Bucket is taken to have this vessel's own size.
    const float otherHeight = other ? other->Height() : _height, otherRadius = other ? other->Radius() : _radius;
    const engine::Vector3 up = t->Up(), left = -t->Right();
    // For two vessels of height 1 and radius 0.5, the pouring spot is 1.5 above the target's
    // position and 0.4 + 0.25 = 0.65 to the side.
    const engine::Vector3 d = up * (_height + otherHeight * 0.5f);
    const engine::Vector3 m = left * (0.4f * _height + otherRadius * 0.5f);
    const engine::Vector3 at = target->transform()->Position();
    const engine::Vector3 leftSpot = at + d + m, rightSpot = at + d - m;
    // The nearer side is chosen, and equal distances go to the left.
    const bool onLeft = glm::length(leftSpot - t->Position()) <= glm::length(rightSpot - t->Position());
    const float sign = onLeft ? -1.0f : 1.0f;  // from the left the vessel tips the other way
    const float from = _filled, to = vessel->FilledRatio();
    if (other) {
        // The receiver waits for the stream; it must not be carried off meanwhile.
        other->_sequence.Kill();
        // Nothing here lowers this flag; AnimateFill does so after it is started on the receiver
        // by the stream callback.
        other->_animating = true;
    }

    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(engine::Tweens::Move(t, onLeft ? leftSpot : rightSpot, kApproach));
    bool first = true;
    for (size_t i = 0; i < _rotateLevers.size() && i < _leverRest.size(); ++i)
        if (auto* lever = _rotateLevers[i].Get()) {
            const float angle = sign * (i < _onEmptyRotateAngles.size() ? _onEmptyRotateAngles[i] : 0.0f);
            const engine::Quaternion tilted = _leverRest[i] * glm::angleAxis(glm::radians(angle), engine::Vector3(0, 0, 1));
            auto tilt = engine::Tweens::LocalRotateQuaternion(lever, tilted, kTilt);
            if (first) _sequence.Append(tilt);
            else _sequence.Join(tilt);
            first = false;
        }
    _sequence.Join(LevelTween(from + (to - from) * kTiltShare, kTilt));
    // The callback runs after the approach and the tilt, 2.5 seconds in, so the receiver is kept
    // as a Ref and looked up again then.
    engine::Ref<VesselsPuzzleItem> receiver(target);
    _sequence.AppendCallback([this, t, sign, receiver, duration] {
        StartStream(t->Position() + t->Up() * (_height * 0.5f) + t->Rotation() * (_waterOffset * sign));
        if (auto* r = receiver.Get())
            if (Bucket* b = r->GetBucket()) b->AnimateFill(duration);
    });
    // Uses the same duration as the receiver's fill, so one level falls while the other rises.
    _sequence.Append(LevelTween(to, duration));
    _sequence.AppendCallback([this] { StopStream(); });
    _sequence.AppendInterval(kPause);
    first = true;
    for (size_t i = 0; i < _rotateLevers.size() && i < _leverRest.size(); ++i)
        if (auto* lever = _rotateLevers[i].Get()) {
            auto back = engine::Tweens::LocalRotateQuaternion(lever, _leverRest[i], kReturn);
            if (first) _sequence.Append(back);
            else _sequence.Join(back);
            first = false;
        }
    // The vessel is upright before it travels back. With a stream of 2 seconds the whole pour
    // takes 1.5 + 1 + 2 + 0.1 + 1 + 1 + 0.5 = 7.1 seconds, and this vessel takes no input until
    // then.
    _sequence.Append(engine::Tweens::Move(t, _restPosition, kReturn));
    _sequence.AppendInterval(kSettle);
    _sequence.OnComplete([this] { _animating = false; });
}

}  // namespace game
