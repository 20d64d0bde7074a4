/*
 * Turns plates after the finger, settles them on their goals and decides when the puzzle is won. A
 * drag passes from DragStart through Grab; DragMove stores the point that FingerPoint finds on the
 * board, and Update turns the plate towards it through Follow. OnDetectTarget marks a plate as
 * placed, starts its snap turn and asks StateCheck for the win, while a bump heard by
 * Plates9ResetCollider sends plates back to their start angles. The flag tempBlock is the shared
 * hold, set by turns, by blocking plates, by completion and by a broken layout. StateCheck,
 * Restart and Hide walk the plate list that ReadStart fills in the puzzle's Awake.
 */
#include "game/puzzles/plates/Plates9Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/InputManager.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/plates/Plates9Lesson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {
// The turn about the plate's axis, read from where it points: Euler angles would fold a turn
// past 90 degrees into a flip of the other two axes.
float YawOf(const engine::Quaternion& q) {
    // A turn of 120 degrees points forward to about (0.87, 0, -0.5), and atan2(x, z) gives 120
    // back.
    const engine::Vector3 f = q * engine::Vector3(0, 0, 1);
    return Plates9Rules::WrapAngle(glm::degrees(std::atan2(f.x, f.z)));
}

bool Completed(const Plates9Puzzle* puzzle) { return puzzle && puzzle->State() == PuzzleState::Completed; }
}  // namespace

// ---- a plate ----

void Plates9Item::Awake() {
    PuzzleItem::Awake();
    // SetStartValues and ResetToInititalPosition both return to this angle, so it has to be read
    // before anything turns the plate.
    _startRot = transform()->LocalEulerAngles();
    currentYRot = YawOf(transform()->LocalRotation());
    auto* parent = transform()->Parent();
    parentItem = parent ? parent->gameObject()->GetComponent<Plates9Item>() : nullptr;
    // A nested plate's trigger also lies below this plate, so only one whose nearest plate above
    // is this one is taken.
    if (!_resetCollider)
        for (auto* reset : gameObject()->GetComponentsInChildren<Plates9ResetCollider>(true))
            if (reset->gameObject()->GetComponentInParent<Plates9Item>() == this) {
                _resetCollider.Reset(reset);
                break;
            }
}

// The puzzle named on the plate wins over the one the base class finds; the result can be null,
// which callers have to check.
Plates9Puzzle* Plates9Item::Owner() const {
    return _plates9Puzzle ? _plates9Puzzle.Get() : dynamic_cast<Plates9Puzzle*>(OwnerPuzzle());
}

// Refuses while the plate is held, static or still turning, and when its puzzle is absent, broken
// or completed. A plate resting on its goal may be taken off again, and then LeaveTarget has to
// run before the drag so that the other plates see it as off.
bool Plates9Item::Grab() {
    if (tempBlock || hintInputBlock || !InputAllowed() || isStatic || Turning()) return false;
    if (auto* puzzle = Owner(); !puzzle || puzzle->Broken() || Completed(puzzle)) return false;
    if (isOnTarget) LeaveTarget();
    draggable = true;
    return true;
}

// Undoes what OnDetectTarget did to the others: the plates this one held still can be grabbed
// again and their bump triggers are back on.
void Plates9Item::LeaveTarget() {
    isOnTarget = false;
    isPlaced = false;
    SetResetCollider(true);
    for (const auto& p : _blockIfOnTarget)
        if (auto* plate = p.Get()) {
            plate->tempBlock = false;
            plate->SetResetCollider(true);
        }
}

// Hide calls this on every plate, so a plate that was not being dragged must pass through without
// snapping. With a goal of 90 and an offset of 3, letting go anywhere from 87 to 93 settles the
// plate.
void Plates9Item::Release() {
    const bool wasDragged = draggable;
    draggable = false;
    _hasLookAt = false;
    // Let go on its goal (within the offset either side), a plate whose dependencies hold
    // settles onto it, whichever side it came from.
    if (wasDragged && !isOnTarget && std::fabs(Plates9Rules::WrapAngle(currentYRot - TargetY())) <= AngleOffset && CheckItems())
        OnDetectTarget();
}

void Plates9Item::DragStart(Puzzles::Common::IInteract& intrc) {
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    // The press itself already gives a point to follow, so the plate starts turning before the
    // finger moves.
    if (Grab()) DragMove(intrc);
}

// Only stores the point; Update does the turning, so the plate keeps closing in on a finger that
// rests. When the ray misses the board, the last point stays in force.
void Plates9Item::DragMove(Puzzles::Common::IInteract& intrc) {
    if (!draggable || !intrc.Camera()) return;
    if (auto* puzzle = Owner()) {
        engine::Vector3 at;
        if (puzzle->FingerPoint(intrc.Camera()->ScreenPointToRay(engine::Vector3(intrc.PointerPos(), 0.0f)), *this, at)) {
            _lookAt = at;
            _hasLookAt = true;
            puzzle->lookAtPos = at;
        }
    }
}

void Plates9Item::DragEnd(Puzzles::Common::IInteract&) { Release(); }

void Plates9Item::Update() {
    // A turn of its own takes precedence over the finger. With 0.15 of 0.2 seconds left, the plate
    // stands at a quarter of the way between _turnFrom and _turnTo.
    if (_turnLeft > 0.0f) {
        _turnLeft = std::max(0.0f, _turnLeft - engine::Time::deltaTime());
        transform()->SetLocalRotation(glm::slerp(_turnFrom, _turnTo, 1.0f - _turnLeft / _turnSeconds));
        currentYRot = YawOf(transform()->LocalRotation());
        // The max above ends on exactly 0, so this runs once per turn. It lifts the hold that the
        // snap or the fall back set, except in a completed puzzle, whose plates stay held.
        if (_turnLeft == 0.0f) tempBlock = Completed(Owner());
        return;
    }
    if (draggable && _hasLookAt) Follow(_lookAt, engine::Time::deltaTime());
}

// Leaves the plate in the same state as the last frame of a turn in Update, including the release
// of tempBlock.
void Plates9Item::FinishTurn() {
    if (_turnLeft <= 0.0f) return;
    _turnLeft = 0.0f;
    transform()->SetLocalRotation(_turnTo);
    currentYRot = YawOf(_turnTo);
    tempBlock = Completed(Owner());
}

// Starts from wherever the plate is now, so a turn that replaces a running one does not jump.
// _turnLeft and _turnSeconds start equal, which makes the share in Update begin at 0.
void Plates9Item::TurnTo(const engine::Quaternion& to, float seconds) {
    _turnFrom = transform()->LocalRotation();
    _turnTo = to;
    _turnSeconds = seconds;
    _turnLeft = seconds;
}

void Plates9Item::Follow(const engine::Vector3& lookAtPos, float deltaTime) {
    if (hintInputBlock || tempBlock || !draggable) return;
    // The finger's direction from the plate, turned by the authored offset about the plate's
    // axis, seen in the frame the plate turns in (its parent's).
    auto* parent = transform()->Parent();
    // Without a parent the identity quaternion stands in, and the direction stays in world space.
    const engine::Quaternion parentRot = parent ? parent->Rotation() : engine::Quaternion(1, 0, 0, 0);
    engine::Vector3 d = glm::inverse(parentRot) * (lookAtPos - transform()->Position());
    // With an offset of 60, a finger at 30 degrees round the plate asks for a yaw of 90.
    d = glm::angleAxis(glm::radians(_directionAngle), engine::Vector3(0, 1, 0)) * d;
    // A finger almost on the axis gives no usable direction, so the plate keeps its angle.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const engine::Quaternion wanted = glm::angleAxis(glm::radians(yaw), engine::Vector3(0, 1, 0));
    // At 0.1 seconds a frame the plate closes 0.6 of the gap; a frame of 0.2 would give 1.2, and
    // the clamp keeps it from swinging past the finger.
    transform()->SetLocalRotation(glm::slerp(transform()->LocalRotation(), wanted, std::clamp(deltaTime * kFollow, 0.0f, 1.0f)));
    currentYRot = YawOf(transform()->LocalRotation());
    // The snap can happen in the middle of a drag. It asks for more than Release does: with a goal
    // of 90, an offset of 3 and rightDir set, it comes from 93 upwards, not at 90 itself.
    if (CheckItems() && Plates9Rules::PastTarget(currentYRot, TargetY(), rightDir, AngleOffset)) OnDetectTarget();
}

// Empty entries are skipped and count as fulfilled. _blockIfOnTarget has no say here, because it
// limits grabbing and not snapping.
bool Plates9Item::CheckItems() const {
    for (const auto* list : {&_childItems, &_needToBeOnTarget})
        for (const auto& p : *list)
            if (p && !p->isOnTarget) return false;
    for (const auto& p : _needToBeOffTarget)
        if (p && p->isOnTarget) return false;
    return true;
}

void Plates9Item::SetResetCollider(bool on) {
    if (auto* reset = _resetCollider.Get()) reset->SetOn(on);
}

void Plates9Item::OnDetectTarget() {
    // Holds the plate until the snap turn ends, when Update or FinishTurn decides whether it
    // becomes free.
    tempBlock = true;
    isOnTarget = true;
    isPlaced = true;
    if (_disableResetCollider) SetResetCollider(false);
    // Only plates already on their goals are held; one that is still off has to stay movable to
    // get there.
    for (const auto& p : _blockIfOnTarget)
        if (auto* plate = p.Get(); plate && plate->isOnTarget) {
            plate->tempBlock = true;
            plate->SetResetCollider(false);
        }
    engine::Log::Info("plates: {} settles on its mark at {:.0f} degrees", gameObject()->Name(), currentYRot);
    // The flags above are set before this turn runs, so plates that depend on this one count it as
    // placed at once.
    TurnTo(engine::EulerDegrees(_targetRot), kSnapSeconds);
    draggable = false;
    _hasLookAt = false;
    auto* puzzle = Owner();
    if (!puzzle) return;
    puzzle->PlayCollide();
    puzzle->RecordHintStep(this, nullptr);  // authors' --record-hints only
    onPlaced.Invoke();                      // a hint being played back moves on
    // Comes last because the win is counted from isOnTarget, which this plate has set by now.
    puzzle->StateCheck();
}

// Climbs through the whole chain of nesting plates before turning this one. A plate on its goal
// keeps its place, but the plates around it are still visited.
void Plates9Item::ResetToInititalPosition() {
    engine::Log::Info("plates: {} bumps and falls back", gameObject()->Name());
    Vibration::Trigger();
    if (parentItem) parentItem->ResetToInititalPosition();
    if (!isOnTarget) {
        // Blocks a new grab until the 0.7 second turn is over.
        tempBlock = true;
        TurnTo(engine::EulerDegrees(_startRot), kFallBackSeconds);
    }
    draggable = false;
    _hasLookAt = false;
}

void Plates9Item::SetStartValues() {
    if (isStatic) return;  // a static plate stays where it stands
    // A turn left running would overwrite the start angle on the next Update.
    _turnLeft = 0.0f;
    draggable = false;
    _hasLookAt = false;
    tempBlock = false;
    isOnTarget = false;
    isPlaced = false;
    transform()->SetLocalEulerAngles(_startRot);
    currentYRot = YawOf(transform()->LocalRotation());
}

void Plates9Item::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // The negated comparison also catches NaN, and isfinite catches infinity.
    if (!(AngleOffset >= 0.0f) || !std::isfinite(AngleOffset))
        out.push_back({gameObject(), "Plates9Item.AngleOffset", fmt::format("{}: the snap offset is an angle of 0 or more", AngleOffset)});
    if (!std::isfinite(_directionAngle)) out.push_back({gameObject(), "Plates9Item._directionAngle", "must be a finite angle"});
    if (!std::isfinite(_targetRot.x) || !std::isfinite(_targetRot.y) || !std::isfinite(_targetRot.z))
        out.push_back({gameObject(), "Plates9Item._targetRot", "must be finite angles"});
    const auto lists = {std::pair{"_childItems", &_childItems}, std::pair{"_blockIfOnTarget", &_blockIfOnTarget},
                        std::pair{"_needToBeOnTarget", &_needToBeOnTarget}, std::pair{"_needToBeOffTarget", &_needToBeOffTarget}};
    for (const auto& [key, list] : lists)
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) out.push_back({gameObject(), fmt::format("Plates9Item.{}[{}]", key, i), "names no plate"});
}

// ---- the bump trigger ----

void Plates9ResetCollider::Awake() {
    // A plate named in the data is kept; otherwise the nearest one above the trigger is used.
    if (!_parentItem) _parentItem.Reset(gameObject()->GetComponentInParent<Plates9Item>());
}

void Plates9ResetCollider::OnTriggerEnter(engine::Collider* other) {
    auto* own = _parentItem.Get();
    auto* entering = other ? other->gameObject()->GetComponentInParent<Plates9Item>() : nullptr;
    // isColliding stays set until LateUpdate, so further plates entering in the same frame are
    // ignored.
    if (!own || !entering || entering == own || !_enabled || isColliding) return;
    // A nested plate always lies on the plate it turns in: that is no bump.
    if (entering->transform()->IsChildOf(own->transform()) || own->transform()->IsChildOf(entering->transform())) return;
    // A plate under hintInputBlock ignores bumps on its own trigger, but a static one does not get
    // this exemption.
    if (!own->isStatic && own->hintInputBlock) return;
    // Only a plate that moves bumps: the trigger also hears the plates it starts beside.
    if (!entering->draggable && !own->draggable && !entering->Turning() && !own->Turning()) return;
    isColliding = true;
    // A plate that is snapping, falling back or held is left alone. Falling back sets tempBlock,
    // so when the other plate's trigger reports the same bump, it finds this one already held.
    if (!entering->tempBlock) entering->ResetToInititalPosition();
    if (!own->tempBlock) own->ResetToInititalPosition();
}

// ---- the puzzle ----

Plates9Start Plates9Puzzle::ReadStart(const ProblemSink& problem) const {
    // Collects the plates and turns their lists into bit masks without changing any plate. Every
    // finding goes to the problem callback, but only an empty puzzle, too many plates or
    // contradictory needs mark it as broken.
    Plates9Start start;
    for (const auto& p : _plates)
        if (p) start.plates.push_back(p.Get());
    // Used only when _plates holds no valid entry; naming a single plate there turns the search
    // off.
    if (start.plates.empty()) start.plates = gameObject()->GetComponentsInChildren<Plates9Item>(true);
    if (start.plates.empty()) {
        problem(this, "_plates", "no plates below the puzzle");
        start.broken = true;
        return start;
    }
    // Each plate is one bit of a uint32_t, and shifting by 32 or more would be undefined.
    if (start.plates.size() > 32) {
        problem(this, "_plates", fmt::format("{} plates; a puzzle holds at most 32", start.plates.size()));
        start.broken = true;
        return start;
    }
    // The position in start.plates is the bit number, so that order must not change once the masks
    // are built.
    auto bitOf = [&](const Plates9Item* p) -> int {
        auto it = std::find(start.plates.begin(), start.plates.end(), p);
        return it == start.plates.end() ? -1 : static_cast<int>(it - start.plates.begin());
    };
    start.needs.resize(start.plates.size());
    for (size_t i = 0; i < start.plates.size(); ++i) {
        const Plates9Item* plate = start.plates[i];
        Plates9Rules::Needs& needs = start.needs[i];
        const auto lists = {std::pair{"_childItems", &plate->_childItems}, std::pair{"_needToBeOnTarget", &plate->_needToBeOnTarget},
                            std::pair{"_needToBeOffTarget", &plate->_needToBeOffTarget}, std::pair{"_blockIfOnTarget", &plate->_blockIfOnTarget}};
        for (const auto& [key, list] : lists)
            for (size_t k = 0; k < list->size(); ++k) {
                const int bit = bitOf((*list)[k].Get());
                if (bit < 0) {
                    // An empty entry is passed over quietly here, since CheckFields already
                    // reports it.
                    if ((*list)[k]) problem(plate, fmt::format("{}[{}]", key, k), "names a plate of another puzzle");
                    continue;
                }
                // The bit is still set below. A plate that needs itself on its goal could never
                // snap, because it is off whenever its needs are tested.
                if (bit == static_cast<int>(i)) problem(plate, fmt::format("{}[{}]", key, k), "names the plate itself");
                const std::string_view name(key);
                // The blocking list is stored the other way round: when plate 0 lists plate 2, bit
                // 0 goes into the blockers of plate 2.
                if (name == "_needToBeOffTarget") needs.offTarget |= 1u << bit;
                else if (name == "_blockIfOnTarget") start.needs[static_cast<size_t>(bit)].blockers |= 1u << i;
                else needs.onTarget |= 1u << bit;
            }
        if (plate->isStatic) start.fixed |= 1u << i;
        if (plate->isOnTarget) start.onTarget |= 1u << i;
    }
    // No state of the puzzle can meet such needs, so the plate could never snap.
    for (size_t i = 0; i < start.plates.size(); ++i)
        if (start.needs[i].onTarget & start.needs[i].offTarget) {
            problem(start.plates[i], "_needToBeOffTarget", "asks for a plate both on and off its goal");
            start.broken = true;
        }
    return start;
}

void Plates9Puzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_start.broken)
        for (auto* plate : _start.plates) plate->tempBlock = true;  // inert, and closable
}

void Plates9Puzzle::PlaceBeforeCamera() {
    auto* camera = engine::Camera::main();
    if (!camera) return;
    // The camera is the parent only while the pose is set, so that the three values are read in
    // its frame. Without a main camera the puzzle keeps its own pose.
    transform()->SetParent(camera->transform(), false);
    transform()->SetLocalPosition(_startPos);
    transform()->SetLocalEulerAngles(_startRot);
    transform()->SetLocalScale(_startScale);
    transform()->SetParent(nullptr, true);  // stays where the camera was when it opened
}

void Plates9Puzzle::OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) {
    Puzzle::OnStart(std::move(startData));
    PlaceBeforeCamera();
    // Paired with RemoveInputBlocker in Hide.
    if (auto* input = InputManager::Instance()) input->AddInputBlocker(this);
}

// Intersects the ray with the plane through the board whose normal is the plate's up axis. From 10
// units straight above, along is -1 and the distance to the plane is -10, so t is 10. The output
// is written only on success.
bool Plates9Puzzle::FingerPoint(const engine::Ray& ray, const Plates9Item& plate, engine::Vector3& out) const {
    const engine::Transform* board = _background ? _background.Get() : plate.transform();
    const engine::Vector3 normal = plate.transform()->Up();
    const float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < 1e-5f) return false;
    const float t = glm::dot(board->Position() - ray.origin, normal) / along;
    if (!(t > 0.0f) || t > cameraDistance) return false;
    out = ray.GetPoint(t);
    return true;
}

void Plates9Puzzle::PlayCollide() { SoundManager::PlayIfAny(collideSound); }

// Static plates count too, so one that does not start on its goal keeps the puzzle open.
void Plates9Puzzle::StateCheck() {
    if (_state == PuzzleState::Completed || _start.broken) return;
    for (const auto* plate : _start.plates)
        if (!plate->isOnTarget) return;
    CompletePuzzle();
    // Holds all plates of a solved puzzle; a snap turn still running does not lift this, because
    // its end sets tempBlock from Completed.
    for (auto* plate : _start.plates) plate->tempBlock = true;
}

void Plates9Puzzle::Restart() {
    // While the plates are put back one after another, the triggers ignore whatever they touch.
    // Switching them on afterwards also restores those that a snap had turned off.
    for (auto* plate : _start.plates)
        if (plate->_resetCollider) plate->_resetCollider->SetOn(false);
    Puzzle::Restart();  // every plate's start values: back to its start angle, unblocked
    for (auto* plate : _start.plates)
        if (plate->_resetCollider) plate->_resetCollider->SetOn(true);
    // The start values clear tempBlock, so a broken puzzle has to be held again.
    if (_start.broken)
        for (auto* plate : _start.plates) plate->tempBlock = true;
}

void Plates9Puzzle::Hide() {
    for (auto* plate : _start.plates) {
        // Release may settle a plate that is close to its goal and so start a turn; FinishTurn
        // must follow to bring it to its end before the puzzle closes.
        plate->Release();  // a grab does not outlive the puzzle
        plate->FinishTurn();
    }
    Puzzle::Hide();
    if (auto* input = InputManager::Instance()) input->RemoveInputBlocker(this);
}

// Makes the types known under these strings, which have to match the names used in the data.
// isOnTarget is among the fields, so a layout can start with plates already placed, and ReadStart
// picks them up.
void RegisterPlates9Types() {
    engine::meta::Class<Plates9Item>("Plates9Item")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_rotSpeed", &Plates9Item::_rotSpeed)
        .Field("_targetRot", &Plates9Item::_targetRot)
        .Field("_childItems", &Plates9Item::_childItems)
        .Field("_blockIfOnTarget", &Plates9Item::_blockIfOnTarget)
        .Field("_needToBeOnTarget", &Plates9Item::_needToBeOnTarget)
        .Field("_needToBeOffTarget", &Plates9Item::_needToBeOffTarget)
        .Field("_directionAngle", &Plates9Item::_directionAngle)
        .Field("_disableResetCollider", &Plates9Item::_disableResetCollider)
        .Field("_plates9Puzzle", &Plates9Item::_plates9Puzzle)
        .Field("_resetCollider", &Plates9Item::_resetCollider)
        .Field("rightDir", &Plates9Item::rightDir)
        .Field("AngleOffset", &Plates9Item::AngleOffset)
        .Field("isStatic", &Plates9Item::isStatic)
        .Field("isOnTarget", &Plates9Item::isOnTarget);
    engine::meta::Class<Plates9ResetCollider>("Plates9ResetCollider")
        .Base<engine::Component>()
        .Field("_parentItem", &Plates9ResetCollider::_parentItem)
        .Field("_enabled", &Plates9ResetCollider::_enabled);
    engine::meta::Class<Plates9Puzzle>("Plates9Puzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_plates", &Plates9Puzzle::_plates)
        .Field("_startPos", &Plates9Puzzle::_startPos)
        .Field("_startRot", &Plates9Puzzle::_startRot)
        .Field("_startScale", &Plates9Puzzle::_startScale)
        .Field("_background", &Plates9Puzzle::_background)
        .Field("cameraDistance", &Plates9Puzzle::cameraDistance)
        .Field("collideSound", &Plates9Puzzle::collideSound);
    TutorialStepPlates9::RegisterType();
    Puzzles::Common::SolutionChecks::Register("Plates9Puzzle", &Plates9Puzzle::CheckLayout);
}

}  // namespace game
