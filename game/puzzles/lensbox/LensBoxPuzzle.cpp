/*
 * Runs a light puzzle: a ray is traced through 2D colliders while the player drags mirrors along
 * tracks to steer it. Mirrors turn pointer input into clamped positions and answer bounces; the
 * ray feeds casts and those answers to TraceLensBoxRay, then draws the path; the puzzle reads that
 * path's target and colour to judge a win. A win locks the ray, and OnEnable or Restart unlocks it
 * while a goal is open. Awake must come before Update, as it records whether the layout is
 * playable.
 */
#include "game/puzzles/lensbox/LensBoxPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UILineRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/controls/UIDragHandler.h"

#include <fmt/format.h>

namespace game {

using Puzzles::Common::PuzzleState;

namespace {

engine::Vector2 Xy(const engine::Vector3& v) { return {v.x, v.y}; }

// The target is looked up on the struck object, the mirror on its parent, since a mirror's
// collider sits on a child. With neither, the tracer ends the ray there as on a wall; a miss
// returns the default hit, which it records as escaped.
LensBoxHit CastLive(engine::Vector2 origin, engine::Vector2 dir) {
    LensBoxHit out;
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(origin, dir);
    if (!hit) return out;
    out.hit = true;
    out.point = hit.point;
    out.normal = hit.normal;
    out.target = hit.collider->GetComponent<LensBoxRayTarget>();
    if (const engine::Transform* parent = hit.collider->transform()->Parent())
        out.mirror = parent->gameObject()->GetComponent<LensBoxMirror>();
    return out;
}

}  // namespace

// ---- target ----

engine::Vector2 LensBoxRayTarget::GetEndPoint(engine::Vector2 direction, const LensBoxHit& hit) const {
    // Normalising matters because a curved mirror can shorten the direction: the blended normal
    // (0.3, 0.9) turns (0, -1) into (0.54, 0.62), about 0.82 long.
    return hit.point + glm::normalize(direction) * LensBoxPath::kTargetDepth;
}

// ---- mirror ----

void LensBoxMirror::Awake() {
    PuzzleItem::Awake();
    _startPosition = transform()->LocalPosition();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) _startAnchored = rect->AnchoredPosition();
}

engine::RectTransform* LensBoxMirror::Slider() const {
    auto* t = _slider.Get();
    return t && t->IsRect() ? static_cast<engine::RectTransform*>(t) : nullptr;
}

void LensBoxMirror::OnPointerDown(engine::ui::PointerEventData& e) { BeginDrag(e.PointerId, e.Position); }

void LensBoxMirror::OnPointerUp(engine::ui::PointerEventData& e) {
    if (_drag && e.PointerId == _pointerId) EndDrag();
}

void LensBoxMirror::BeginDrag(int pointerId, engine::Vector2 pointer) {
    // A held mirror keeps its first pointer, so a second finger cannot take it over. Without a
    // rectangular track there is nothing to slide on, and the grab is refused.
    if (_drag || !Slider() || !Active() || !InputAllowed()) return;
    _drag = true;
    _pointerId = pointerId;
    const engine::Vector3 own = transform()->Position();
    // The gap between finger and mirror is kept to avoid a jump: pressed at x = 130 with the
    // mirror at 120, the offset is 10, so a finger at 180 asks for 170.
    _offset = {pointer.x - own.x, pointer.y - own.y, 0.0f};
    if (auto* puzzle = dynamic_cast<LensBoxPuzzle*>(OwnerPuzzle())) puzzle->MirrorGrabbed(this);
}

void LensBoxMirror::EndDrag() {
    if (!_drag) return;
    // Cleared before the puzzle is told, so a listener that calls EndDrag again returns at once.
    _drag = false;
    _pointerId = -1;
    if (auto* puzzle = dynamic_cast<LensBoxPuzzle*>(OwnerPuzzle())) puzzle->MirrorReleased(this);
}

// Only the coordinate along the track follows p; the other stays the mirror's own. The range is
// tested in the track's local space, but the limit applied is a world corner: on an unrotated,
// unscaled track from x = 0 to 400, 450 gives 400 and 250 stays.
engine::Vector3 LensBoxMirror::OnTrack(engine::Vector2 p) const {
    const engine::RectTransform* track = Slider();
    const engine::Vector3 own = transform()->Position();
    if (!track) return own;
    const engine::Vector3 local = track->InverseTransformPoint({p.x, p.y, 0.0f});
    const engine::Rect r = track->RectInSelf();
    engine::Vector3 corners[4];  // lower-left, upper-left, upper-right, lower-right
    track->GetWorldCorners(corners);
    if (_sliderIsVertical) {
        float y = p.y;
        if (local.y > r.y + r.height) y = corners[1].y;
        else if (local.y < r.y) y = corners[0].y;
        return {own.x, y, 0.0f};
    }
    float x = p.x;
    if (local.x > r.x + r.width) x = corners[3].x;
    else if (local.x < r.x) x = corners[0].x;
    return {x, own.y, 0.0f};
}

void LensBoxMirror::DragTo(engine::Vector2 pointer) {
    Puzzles::Common::MoveTo(*transform(), OnTrack({pointer.x - _offset.x, pointer.y - _offset.y}));
}

void LensBoxMirror::Update() {
    if (!_drag || !Active()) return;
    engine::Vector2 p;
    if (!Puzzles::Controls::UIDragHandler::GetPointerPos(_pointerId, p)) {
        EndDrag();  // the finger is gone without a pointer-up reaching the mirror
        return;
    }
    DragTo(p);
}

void LensBoxMirror::OnDisable() {
    // Hidden while held: let go, or the mirror would stay "dragged" and block every win.
    EndDrag();
}

// Read from the live transforms on each call, so a dragged mirror reflects from where it stands.
// An upright, unscaled base at (0, 0) with radius 500 puts the centre at (0, -500). A hit at (375,
// 0) then has the radial (0.6, 0.8), which a ratio of 0.5 blends with (0, 1) into (0.3, 0.9).
MirrorFace LensBoxMirror::Face() const {
    MirrorFace face;
    face.locked = Locked();
    const engine::Transform* base = _reflectBase ? _reflectBase.Get() : transform();
    face.normal = glm::normalize(Xy(base->Up()));
    face.curve = _sphericalReflectRatio;
    face.centre = Xy(base->TransformPoint({0.0f, -_sphericalReflectRadius, 0.0f}));
    return face;
}

bool LensBoxMirror::GetReflection(engine::Vector2 ray, const LensBoxHit& hit, engine::Vector2& reflection) {
    // Refused for a locked mirror or a hit normal that differs from the face's, as on the back or
    // an edge; the splash is then hidden instead of moved to the hit.
    const bool ok = ReflectOffFace(Face(), ray, hit.point, hit.normal, reflection);
    if (auto* splash = _splash.Get()) {
        if (ok) {
            if (!splash->gameObject()->ActiveSelf()) splash->gameObject()->SetActive(true);
            Puzzles::Common::MoveTo(*splash, {hit.point.x, hit.point.y, 0.0f});
        } else if (splash->gameObject()->ActiveSelf()) {
            splash->gameObject()->SetActive(false);
        }
    }
    return ok;
}

void LensBoxMirror::SetStartValues() {
    // The grab is dropped without telling the puzzle, so no release sound or hint check follows
    // from here.
    _drag = false;
    _pointerId = -1;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->SetAnchoredPosition(_startAnchored);
    else transform()->SetLocalPosition(_startPosition);
}

// ---- ray ----

void LensBoxRay::Update() {
    if (Active()) Trace();
}

void LensBoxRay::Trace() {
    const engine::Vector2 origin = Xy(transform()->Position());
    const engine::Vector2 dir = glm::normalize(Xy(transform()->Right()));
    // _path is refilled in place; a ray with two bounces gives four vertices, namely origin, two
    // hits and end, each with a colour. An uncoloured mirror passes the ray's colour on.
    TraceLensBoxRay(
        origin, dir, _startColor, CastLive,
        [](LensBoxMirror* m, engine::Vector2 d, const LensBoxHit& h, engine::Vector2& r) { return m->GetReflection(d, h, r); },
        [](LensBoxMirror* m, engine::Color c) { return m->Colored() ? m->Color() : c; }, _path);
    // The warned flags are not reset, so each message is logged once per ray, not on each trace.
    if (_path.cycled && !_warnedCycle) {
        engine::Log::Error("Ray is cycled");
        _warnedCycle = true;
    }
    if (_path.escaped && !_warnedOpen) {
        engine::Log::Warning("LensBoxRay {}: the ray leaves the box; close it with walls", gameObject()->Path());
        _warnedOpen = true;
    }
    auto* line = _lineRenderer.Get();
    if (!line) return;
    _linePoints.clear();
    for (const engine::Vector2& p : _path.points) _linePoints.push_back(Xy(line->transform()->InverseTransformPoint({p.x, p.y, 0.0f})));
    line->Points = _linePoints;  // copies into capacity the line already has
    line->Colors = _path.colors;
    line->SetVerticesDirty();
}

// ---- puzzle ----

LensBoxStart LensBoxPuzzle::ReadStart(const Puzzles::Common::ProblemSink& problem) const {
    // Reading goes on past a problem so one pass reports them all. Problems that set broken stop
    // Update from judging the box; an empty mirror list or a missing track is only reported.
    LensBoxStart start;
    start.ray = _ray.Get();
    if (!start.ray) {
        problem(this, "_ray", "names no LensBoxRay: the box has no emitter");
        start.broken = true;
    }
    if (_mirrors.empty()) problem(this, "_mirrors", "the box has no mirrors to move");
    for (size_t i = 0; i < _mirrors.size(); ++i) {
        LensBoxMirror* mirror = _mirrors[i].Get();
        if (!mirror) {
            problem(this, fmt::format("_mirrors[{}]", i), "names no LensBoxMirror");
            start.broken = true;
            continue;
        }
        if (!mirror->Slider()) problem(mirror, "_slider", "names no track (a rectangle): the mirror cannot move");
        bool hasCollider = false;
        // Only direct children count, because CastLive looks for the mirror on the collider's
        // immediate parent.
        for (engine::Transform* child : mirror->transform()->Children())
            hasCollider = hasCollider || child->gameObject()->GetComponent<engine::Collider2D>();
        if (!hasCollider) {
            problem(mirror, "children", "no child carries a 2D collider, so the ray passes through the mirror");
            start.broken = true;
        }
        start.mirrors.push_back(mirror);
    }
    if (_targets.empty()) {
        problem(this, "_targets", "the box has no goal");
        start.broken = true;
    }
    return start;
}

void LensBoxPuzzle::Awake() {
    _broken = ReadStart(Puzzles::Common::LogLayoutProblem).broken;
}

int LensBoxPuzzle::NextTarget() const {
    for (size_t i = 0; i < _targets.size(); ++i)
        if (!_targets[i].Complete) return static_cast<int>(i);
    return -1;
}

void LensBoxPuzzle::OnEnable() {
    // Shown again while goals remain: the next colour is played.
    if (NextTarget() < 0) return;
    // Leaving Completed lets Update judge again. Mirrors are activated below but not unlocked, so
    // this call does not free those an earlier win locked.
    _state = PuzzleState::Undefined;
    if (auto* ray = _ray.Get()) {
        ray->SetActive(true);
        ray->SetLocked(false);
    }
    for (auto& m : _mirrors)
        if (auto* mirror = m.Get()) mirror->SetActive(true);
}

void LensBoxPuzzle::Update() {
    auto* ray = _ray.Get();
    if (_broken || !ray || _state == PuzzleState::Completed || !ray->Target() || ray->Locked()) return;
    for (auto& m : _mirrors)
        if (m && m->IsAnimating()) return;  // a ray swept across a target while held does not count
    // The first open goal with exactly the ray's colour is met, even when an earlier one is still
    // open: with red then blue open, a blue ray meets index 1.
    for (size_t i = 0; i < _targets.size(); ++i) {
        Target& target = _targets[i];
        if (target.Complete || target.RayColor != ray->Color()) continue;
        // Set before the listeners run, so NextTarget no longer returns this goal to them.
        target.Complete = true;
        target.OnComplete.Invoke();
        HandlePuzzleComplete(static_cast<int>(i));
        return;
    }
}

void LensBoxPuzzle::HandlePuzzleComplete(int target) {
    auto* ray = _ray.Get();
    const engine::Color color = ray->Color();
    ray->SetLocked(true);  // the last drawing stays
    for (auto& m : _mirrors)
        if (auto* mirror = m.Get()) {
            // Locking makes ReflectOffFace refuse this mirror, so a later ray ends on it.
            if (mirror->Color() == color) mirror->SetLocked(true);
            mirror->SetActive(false);
        }
    _announcing = target;
    Vibration::Trigger();
    SoundManager::PlayIfAny(_completeSound);
    _state = PuzzleState::Completed;
    InvokeChangeStateEvent();
}

void LensBoxPuzzle::MirrorGrabbed(LensBoxMirror*) {
    Vibration::TriggerSoft();
    SoundManager::PlayIfAny(_grabSound);
}

void LensBoxPuzzle::MirrorReleased(LensBoxMirror* mirror) {
    Vibration::Trigger();
    SoundManager::PlayIfAny(_releaseSound);
    if (!Puzzles::Common::IsTutorialActive()) return;
    // The released mirror must be the hint's target and lie within kHintReach: with the hint at
    // (200, 0), a drop at (230, 0) is 30 away and snaps, one at (245, 0) stays. OnTrack keeps the
    // snap on the track, and onPlaced fires once the mirror is in place.
    for (auto* manager : gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(false)) {
        const Puzzles::Common::PuzzleHint* hint = manager->CurrentHint();
        if (!hint || hint->target.Get() != mirror) continue;
        const engine::Vector3 want = hint->transform()->Position();
        if (glm::distance(Xy(want), Xy(mirror->transform()->Position())) > kHintReach) continue;
        Puzzles::Common::MoveTo(*mirror->transform(), mirror->OnTrack(Xy(want)));  // exactly where the solution has it
        mirror->onPlaced.Invoke();
        return;
    }
}

void LensBoxPuzzle::Hide() {
    for (auto& m : _mirrors)
        if (auto* mirror = m.Get()) mirror->EndDrag();
    Puzzle::Hide();
}

void LensBoxPuzzle::Restart() {
    // Let go before the base restart, so MirrorReleased compares the place where the mirror was
    // dropped, not its start.
    for (auto& m : _mirrors)
        if (auto* mirror = m.Get()) mirror->EndDrag();
    // A win still waiting to be told is taken back along with the rest of the outcome.
    if (_announcing >= 0 && IsCompleting() && _announcing < static_cast<int>(_targets.size()))
        _targets[static_cast<size_t>(_announcing)].Complete = false;
    _announcing = -1;
    Puzzle::Restart();  // each mirror back to its start place
    // A pending goal reopened above is found here: flags true, true with goal 1 pending become
    // true, false, and play resumes. With no open goal the ray and mirrors are not reactivated.
    if (NextTarget() < 0) return;
    if (auto* ray = _ray.Get()) {
        ray->SetActive(true);
        ray->SetLocked(false);
    }
    for (auto& m : _mirrors)
        if (auto* mirror = m.Get()) mirror->SetActive(true);
}

// Names are given as strings, so renaming a member does not rename its registered field. Runtime
// values such as _drag and _announcing are left out, while a goal's Complete flag is registered.
// The layout check goes under the string TypeName returns.
void RegisterLensBoxTypes() {
    engine::meta::Struct<LensBoxPuzzle::Target>("LensBoxPuzzle.Target")
        .Field("RayColor", &LensBoxPuzzle::Target::RayColor)
        .Field("Complete", &LensBoxPuzzle::Target::Complete)
        .Field("OnComplete", &LensBoxPuzzle::Target::OnComplete);
    engine::meta::Class<LensBoxRayTarget>("LensBoxRayTarget").Base<Puzzles::Common::PuzzleItem>();
    engine::meta::Class<LensBoxMirror>("LensBoxMirror")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_slider", &LensBoxMirror::_slider)
        .Field("_sliderIsVertical", &LensBoxMirror::_sliderIsVertical)
        .Field("_reflectBase", &LensBoxMirror::_reflectBase)
        .Field("_sphericalReflectRatio", &LensBoxMirror::_sphericalReflectRatio)
        .Field("_sphericalReflectRadius", &LensBoxMirror::_sphericalReflectRadius)
        .Field("_color", &LensBoxMirror::_color)
        .Field("_splash", &LensBoxMirror::_splash)
        .Method("EndDrag", &LensBoxMirror::EndDrag);
    engine::meta::Class<LensBoxRay>("LensBoxRay")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_lineRenderer", &LensBoxRay::_lineRenderer)
        .Field("_startColor", &LensBoxRay::_startColor);
    engine::meta::Class<LensBoxPuzzle>("LensBoxPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_ray", &LensBoxPuzzle::_ray)
        .Field("_mirrors", &LensBoxPuzzle::_mirrors)
        .Field("_targets", &LensBoxPuzzle::_targets)
        .Field("_grabSound", &LensBoxPuzzle::_grabSound)
        .Field("_releaseSound", &LensBoxPuzzle::_releaseSound)
        .Field("_completeSound", &LensBoxPuzzle::_completeSound);
    Puzzles::Common::SolutionChecks::Register("LensBoxPuzzle", &LensBoxPuzzle::CheckLayout);
}

}  // namespace game
