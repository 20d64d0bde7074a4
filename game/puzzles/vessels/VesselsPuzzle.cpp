/*
 * Keeps each vessel's water as whole units and turns the amount into a state that the base lock
 * puzzle judges. Fill and Empty change the units at once and pass the state on through SetState,
 * while the bucket animates on its own. MoveAllowed judges a move beforehand; MoveMade follows it
 * and holds back the hint event until the vessels involved are at rest. A win waits in the same
 * way, polling until nothing animates before the state event goes out.
 */
#include "game/puzzles/vessels/VesselsPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/vessels/Bucket.h"
#include "game/puzzles/vessels/WaterBubblesPlace.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleItem;
using Puzzles::Common::PuzzleState;

namespace {

/// How often a solved puzzle looks whether its vessels are still pouring.
constexpr float kStillPoll = 0.05f;

Puzzles::Common::PuzzlePlace* PlaceOf(const VesselsPuzzleItem* vessel) {
    return vessel ? vessel->gameObject()->GetComponentInChildren<Puzzles::Common::PuzzlePlace>(true) : nullptr;
}

}  // namespace

// ---- a vessel ----

void VesselsPuzzleItem::Awake() {
    PuzzleItem::Awake();
    // Brings the start amount into 0.._maxAmount before it is saved for restarts. The inner max
    // keeps the upper bound from dropping below 0, which std::clamp does not allow.
    _filled = std::clamp(_filled, 0, std::max(0, _maxAmount));
    _startFilled = _filled;
    _state = vessels::StateOf(_filled, _targetAmount, _maxAmount);  // what the water shows, silently
}

float VesselsPuzzleItem::FilledRatio() const {
    return _maxAmount > 0 ? std::clamp(static_cast<float>(_filled) / static_cast<float>(_maxAmount), 0.0f, 1.0f) : 0.0f;
}

// Holding 3 of 5, Fill(4) takes 2 and returns 2. A full vessel returns 0 but still goes through
// SetState; an amount of 0 or less returns before that.
int32_t VesselsPuzzleItem::Fill(int32_t amount) {
    const int32_t added = vessels::Takes(_filled, _maxAmount, amount);
    if (amount <= 0) return 0;
    _filled += added;
    ShowFill();
    return added;
}

int32_t VesselsPuzzleItem::Empty(int32_t amount) {
    const int32_t removed = vessels::Gives(_filled, amount);
    if (amount <= 0) return 0;
    _filled -= removed;
    ShowFill();
    return removed;
}

void VesselsPuzzleItem::ShowFill() { SetState(vessels::StateOf(_filled, _targetAmount, _maxAmount)); }

Bucket* VesselsPuzzleItem::GetBucket() const {
    return _bucket ? _bucket.Get() : gameObject()->GetComponentInChildren<Bucket>(true);
}

// A vessel without a bucket counts as at rest, so it cannot hold up the polling below.
bool VesselsPuzzleItem::IsAnimating() const {
    const Bucket* bucket = GetBucket();
    return bucket && bucket->IsAnimating();
}

bool VesselsPuzzleItem::IsSource() const {
    const Bucket* bucket = GetBucket();
    return bucket && bucket->FillOnClick();
}

// Restores the amount Awake saved after clamping, not the raw file value: a start of 9 in a vessel
// of 5 comes back as 5.
void VesselsPuzzleItem::SetStartValues() {
    _filled = _startFilled;
    ShowFill();
    if (Bucket* bucket = GetBucket()) bucket->StopAnimation();
}

// ---- the puzzle ----

VesselsStart VesselsPuzzle::ReadVessels(const ProblemSink& problem) const {
    // The three lists grow together, so one index names the same vessel in all of them. Empty
    // slots and items of another type are left out, so that index can fall behind the one in
    // _puzzleItems; broken is then set.
    VesselsStart start;
    for (size_t i = 0; i < _puzzleItems.size(); ++i) {
        PuzzleItem* item = _puzzleItems[i].Get();
        auto* vessel = dynamic_cast<VesselsPuzzleItem*>(item);
        if (item && !vessel) {
            problem(this, fmt::format("_puzzleItems[{}]", i), fmt::format("'{}' is not a vessel", item->gameObject()->Name()));
            start.broken = true;
        }
        if (!vessel) {
            start.broken = true;
            continue;
        }
        if (vessel->MaxAmount() < 1) {
            problem(vessel, "_maxAmount", fmt::format("{} units: a vessel holds at least one", vessel->MaxAmount()));
            start.broken = true;
        } else {
            // The comma operator puts both the report and the broken flag under the if. Split into
            // two statements without braces, the flag would be set for good vessels too.
            if (vessel->TargetAmount() < 0 || vessel->TargetAmount() > vessel->MaxAmount())
                problem(vessel, "_targetAmount", fmt::format("{} is outside 0..{} units", vessel->TargetAmount(), vessel->MaxAmount())), start.broken = true;
            if (vessel->_filled < 0 || vessel->_filled > vessel->MaxAmount())
                problem(vessel, "_filled", fmt::format("{} is outside 0..{} units", vessel->_filled, vessel->MaxAmount())), start.broken = true;
        }
        if (vessel->StatesLimit() < 3)
            problem(vessel, "_statesLimit", "a vessel has three states (other, at target, full)"), start.broken = true;
        if (!vessel->GetBucket()) problem(vessel, "_bucket", "the vessel has no Bucket to tap or drag"), start.broken = true;
        start.vessels.push_back(vessel);
        start.rules.push_back(vessel->Rule());
        // Before Awake has run, _filled may still be out of range. A vessel with 7 of 5 units is
        // reported above yet listed with 5, which keeps the fills within the range the search's
        // key needs.
        start.fills.push_back(std::clamp(vessel->_filled, 0, std::max(0, vessel->MaxAmount())));
    }
    return start;
}

LockStart VesselsPuzzle::ReadStart(const ProblemSink& problem) const {
    LockStart start = LockPuzzle::ReadStart(problem);
    if (!start.broken) start.broken = ReadVessels(problem).broken;
    return start;
}

bool VesselsPuzzle::MayTouch(const VesselsPuzzleItem* from) const {
    return !_start.broken && _state != PuzzleState::Completed && from && from->Active() && from->InputAllowed();
}

// Tests the puzzle and the vessel first, then the receiver, then an active tutorial. There a hint
// being played back decides alone; TutorialManager is asked only when no such hint was found.
bool VesselsPuzzle::MoveAllowed(const VesselsPuzzleItem* from, const VesselsPuzzleItem* to, bool anyDestination) const {
    if (!MayTouch(from)) return false;
    if (to && (!to->Active() || to->IsAnimating())) return false;  // a vessel in flight takes no water
    if (!Puzzles::Common::IsTutorialActive()) return true;
    // A hint being played back asks for one move: that vessel poured there, or tapped. Its
    // freezes keep the other vessels still.
    bool playing = false;
    for (auto* manager : gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(false)) {
        const auto* hint = manager->CurrentHint();
        if (!hint || !hint->gameObject()->ActiveSelf()) continue;
        playing = true;
        // The hint is for another vessel, but playing stays true: unless a later manager's hint is
        // for this one, the move is refused after the loop.
        if (hint->target.Get() != from) continue;
        // Picking up passes before a destination is known, even when the hint asks for a tap.
        if (anyDestination) return true;
        const auto* place = dynamic_cast<const Puzzles::Common::PuzzlePlaceHint*>(hint);
        // The hint names a mouth, and the vessel above it is the receiver. With a hint from A to
        // B's mouth, A into B passes, while a tap on A (to null) or a pour into C does not. No
        // place, or no vessel above it, leaves wanted null, which also means a tap.
        const auto* wanted = place && place->place ? place->place->gameObject()->GetComponentInParent<VesselsPuzzleItem>() : nullptr;
        if (wanted == from) wanted = nullptr;  // its own mouth: a tap
        return wanted == to;
    }
    if (playing) return false;
    // Any other lesson lets through only what it points at.
    auto* tm = TutorialManager::Instance();
    return !tm || tm->CanClickPuzzleItem(from);
}

void VesselsPuzzle::MoveMade(VesselsPuzzleItem* from, VesselsPuzzleItem* to) {
    // A pour names the receiver's mouth, a tap the vessel's own (the hand then shows the vessel).
    RecordHintStep(from, PlaceOf(to ? to : from));  // authors' --record-hints only
    TellMoveWhenStill(from, to);
}

void VesselsPuzzle::TellMoveWhenStill(engine::Ref<VesselsPuzzleItem> from, engine::Ref<VesselsPuzzleItem> to) {
    // A hint being played back moves on once the vessels are at rest again, so the hand shows the
    // next move where the vessels then stand.
    const VesselsPuzzleItem* receiver = to.Get();
    // The callback keeps the Refs and reads them anew on each poll. If the mover is gone the wait
    // ends without onPlaced; a missing receiver counts as at rest.
    if (VesselsPuzzleItem* mover = from.Get(); mover && (mover->IsAnimating() || (receiver && receiver->IsAnimating()))) {
        StartOutcomeWait(kStillPoll, [this, from, to] { TellMoveWhenStill(from, to); });
        return;
    }
    if (VesselsPuzzleItem* mover = from.Get()) mover->onPlaced.Invoke();
}

void VesselsPuzzle::NoteMove(PuzzleItem* item) {
    // Moves are told by the buckets (a pour changes two vessels, or no state at all).
    const int at = IndexOf(item);
    // The index test comes first because a negative value cast to size_t would read far outside
    // _validItemStates. An item that is not found counts as not placed.
    item->isPlaced = at >= 0 && item->State() == _validItemStates[static_cast<size_t>(at)];
}

void VesselsPuzzle::RunCompletion() {
    PlayCompleteSound();
    _onComplete.Invoke();
    FreezeItems();
    // The winning move changed the units first; its animation starts right after, so look then.
    StartOutcomeWait(kStillPoll, [this] { AnnounceWhenStill(); });
}

// Null references count as at rest, so an unset _mainItem does not hold up the win.
void VesselsPuzzle::AnnounceWhenStill() {
    bool moving = false;
    for (auto& ref : _puzzleItems)
        if (const PuzzleItem* item = ref.Get()) moving = moving || item->IsAnimating();
    if (const PuzzleItem* main = _mainItem.Get()) moving = moving || main->IsAnimating();
    if (moving) {
        // Polled on the controller, so closing the puzzle cannot lose the win.
        StartOutcomeWait(kStillPoll, [this] { AnnounceWhenStill(); });
        return;
    }
    // Once all is still, one more delay runs. _isCompleting is cleared before the event goes out,
    // so a listener that looks at it finds the completion finished.
    StartOutcomeWait(kAnnounceDelay, [this] {
        _isCompleting = false;
        InvokeChangeStateEvent();
    });
}

void VesselsPuzzle::Restart() {
    LockPuzzle::Restart();  // each vessel's SetStartValues puts its water back and stops it
}

// Protected fields can be bound here because the vessel classes name this function as a friend.
// _startFilled is left out, since Awake derives it from _filled.
void RegisterVesselsTypes() {
    engine::meta::Class<BucketWater>("BucketWater")
        .Base<engine::Component>()
        .Field("_scaleCurve", &BucketWater::_scaleCurve)
        .Field("_heightCurve", &BucketWater::_heightCurve)
        .Field("_refScale", &BucketWater::_refScale)
        .Field("_refHeight", &BucketWater::_refHeight)
        .Field("_scaleInXY", &BucketWater::_scaleInXY);
    engine::meta::Class<Bucket>("Bucket")
        .Base<Puzzles::Controls::Draggable>()
        .Field("_height", &Bucket::_height)
        .Field("_radius", &Bucket::_radius)
        .Field("_waterOffset", &Bucket::_waterOffset)
        .Field("_water", &Bucket::_water)
        .Field("_waterParticle", &Bucket::_waterParticle)
        .Field("_waterSound", &Bucket::_waterSound)
        .Field("_rotateLevers", &Bucket::_rotateLevers)
        .Field("_onEmptyRotateAngles", &Bucket::_onEmptyRotateAngles)
        .Field("_initialPoint", &Bucket::_initialPoint)
        .Field("_fillOnClick", &Bucket::_fillOnClick)
        .Method("Tap", &Bucket::Tap);
    engine::meta::Class<VesselsPuzzleItem>("VesselsPuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_maxAmount", &VesselsPuzzleItem::_maxAmount)
        .Field("_targetAmount", &VesselsPuzzleItem::_targetAmount)
        .Field("_filled", &VesselsPuzzleItem::_filled)
        .Field("_bucket", &VesselsPuzzleItem::_bucket);
    WaterBubblesPlace::RegisterType();
    engine::meta::Class<VesselsPuzzle>("VesselsPuzzle").Base<LockPuzzle>().Field("_mainItem", &VesselsPuzzle::_mainItem);
    Puzzles::Common::SolutionChecks::Register("VesselsPuzzle", &VesselsPuzzle::CheckLayout);
}

}  // namespace game
