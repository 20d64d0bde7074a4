/*
 * Keeps a piece's state, its link to a place and its input switches. SetState stores a new value
 * and hands it to UpdateState, which wraps it into range and raises OnChangeState. Locking and
 * activating also end in UpdateState, so listeners can hear the event with the state unchanged.
 */
#include "game/puzzles/common/PuzzleItem.h"

#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzlePlace.h"

namespace Puzzles::Common {

void MoveTo(engine::Transform& transform, const engine::Vector3& world) {
    if (!transform.IsRect()) {
        transform.SetPosition(world);
        return;
    }
    auto& rect = static_cast<engine::RectTransform&>(transform);
    const engine::Vector3 before = rect.LocalPosition();
    rect.SetPosition(world);
    const engine::Vector3 after = rect.LocalPosition();
    // Example: if the world move shifts the local position from (10, 0) to (25, 5), the anchored
    // position grows by (15, 5).
    rect.SetAnchoredPosition(rect.AnchoredPosition() + engine::Vector2(after.x - before.x, after.y - before.y));
}

void BasePuzzleItem::SetLocked(bool value) {
    _locked = value;
    UpdateState();
}

void BasePuzzleItem::SetActive(bool value) {
    _active = value;
    UpdateState();
}

void PuzzleItem::Awake() {
    if (_statesLimit < 1) {
        // A piece needs at least one state; the remainder below would divide by zero.
        engine::Log::Error("PuzzleItem {}: _statesLimit must be at least 1 (was {})", gameObject()->Path(), _statesLimit);
        _statesLimit = 1;
    }
}

void PuzzleItem::SetState(int32_t value) {
    // The comparison uses the value before wrapping: with a limit of 2 and state 0, a request for
    // 2 passes, wraps back to 0 and still raises the event.
    if (!_active || value == _state) return;
    _prevState = _state;
    _state = value;
    UpdateState();
}

void PuzzleItem::UpdateState() {
    // While locked, a value from SetState stays stored but unwrapped and unannounced; unlocking
    // runs this again, which wraps and announces it.
    if (_locked) return;
    const int32_t limit = _statesLimit < 1 ? 1 : _statesLimit;
    _state %= limit;
    // The remainder keeps the sign in C++: with a limit of 4, -1 stays -1, and adding 4 makes it
    // 3.
    if (_state < 0) _state += limit;
    OnChangeState.Invoke(this);
}

void PuzzleItem::GoToPlace(PuzzlePlace* place, int32_t) {
    if (!place) return;
    // The old place is emptied only if it still names this piece, so another piece that has since
    // moved in keeps its link. Doing this before the new link is set lets a move to the same place
    // end linked.
    if (auto* old = currPlace.Get(); old && old->currItem.Get() == this) old->currItem.Reset();
    currPlace.Reset(place);
    place->currItem.Reset(this);
}

PuzzlePlace* PuzzleItem::FindPlace() {
    const engine::Vector3 p = transform()->Position();
    return PuzzlePlace::Raycast({p.x, p.y});
}

Puzzle* PuzzleItem::OwnerPuzzle() const { return gameObject()->GetComponentInParent<Puzzle>(); }

bool PuzzleItem::InputAllowed() const {
    if (inputBlock || hintInputBlock) return false;
    auto* puzzle = OwnerPuzzle();
    return !(puzzle && puzzle->globalInputBlock);
}

engine::Transform* PuzzleItem::HintPoint() const {
    auto* pivot = hintPivot.Get();
    return pivot ? pivot : transform();
}

void BasePuzzleItem::RegisterType() {
    engine::meta::Interface<IBasePuzzleItem>("IBasePuzzleItem");
    engine::meta::Interface<IPuzzleItem>("IPuzzleItem");
    engine::meta::Class<BasePuzzleItem>("BasePuzzleItem")
        .Base<engine::Component>()
        .Field("_index", &BasePuzzleItem::_index)
        .Field("_locked", &BasePuzzleItem::_locked)
        .Field("_active", &BasePuzzleItem::_active)
        .Method("SetLocked", &BasePuzzleItem::SetLocked)
        .Method("SetActive", &BasePuzzleItem::SetActive);
}

void PuzzleItem::RegisterType() {
    engine::meta::Class<PuzzleItem>("PuzzleItem")
        .Base<BasePuzzleItem>()
        .Field("kind", &PuzzleItem::type)  // "type" names the component in files
        .Field("onPlaced", &PuzzleItem::onPlaced)
        .Field("hintInputBlock", &PuzzleItem::hintInputBlock)
        .Field("inputBlock", &PuzzleItem::inputBlock)
        .Field("isPlaced", &PuzzleItem::isPlaced)
        .Field("currPlace", &PuzzleItem::currPlace)
        .Field("hintPivot", &PuzzleItem::hintPivot)
        .Field("_state", &PuzzleItem::_state)
        .Field("_targetState", &PuzzleItem::_targetState)
        .Field("_statesLimit", &PuzzleItem::_statesLimit)
        .Method("SetState", &PuzzleItem::SetState)
        .Method("Click", &PuzzleItem::Click);
}

}  // namespace Puzzles::Common
