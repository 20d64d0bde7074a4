/*
 * Runs the cage circuit: a switch powers the wire its state selects, a latch opens while at least
 * one of its wires is powered, and the puzzle completes when all its latches are open. Changes
 * travel by events, from CageLockSwitch::Apply to the wires, from each wire to the latches
 * subscribed to it, and from each latch to LatchChanged. Apply brackets its wire changes with
 * BeginSwitching and EndSwitching, so the puzzle judges only the settled circuit. ReadStart builds
 * both the live object lists and the plain numbered circuit that the layout check searches.
 */
#include "game/puzzles/cagelock/CageLockPuzzle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/common/PuzzlesController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::Constants;
using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {
/// A board standing in the level answers only while it is the open puzzle: a switch thrown
/// before the player opened it would win a circuit the level never hears of.
bool IsOpen(const Puzzles::Common::Puzzle* puzzle) {
    // With no controller present, a board counts as open. A null puzzle does not, so a switch
    // outside a CageLockPuzzle cannot be thrown through SetState.
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    return puzzle && (!controller || controller->ActivePuzzle() == puzzle);
}
}  // namespace

// ---- wires ----

void CageLockWire::Awake() {
    PuzzleItem::Awake();
    // Inactive children are included, so parts shown later already carry the right colour.
    for (auto* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) _renderers.emplace_back(renderer);
    ShowState();
}

void CageLockWire::UpdateState() {
    PuzzleItem::UpdateState();
    ShowState();
}

void CageLockWire::ShowState() {
    const bool on = _state == 1;
    for (auto& r : _renderers) {
        r.SetColor(Constants::kMaterialColorPropName, on ? _onColor : _offColor);
        // A powered wire glows at half its colour; an unpowered one gets black emission, which
        // removes the glow.
        r.SetColor(Constants::kMaterialEmissionColorPropName, on ? _onColor * 0.5f : engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

void CageLockWire::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (_statesLimit != 2)
        out.push_back({gameObject(), "CageLockWire._statesLimit", fmt::format("{}: a wire is off (0) or powered (1)", _statesLimit)});
}

// ---- switches ----

void CageLockSwitch::Awake() {
    PuzzleItem::Awake();
    _startState = _state;
    // Apply is called directly instead of UpdateState, so a switch that loads on its target powers
    // its wire without invoking onPlaced.
    Apply();
}

void CageLockSwitch::SetState(int32_t value) {
    auto* puzzle = dynamic_cast<CageLockPuzzle*>(OwnerPuzzle());
    // Player input is filtered here. Restoring the start position avoids this path, so it works
    // while the board is closed or input is blocked.
    if (!InputAllowed() || !IsOpen(puzzle) || (puzzle && puzzle->Broken())) return;
    const int32_t before = _state;
    PuzzleItem::SetState(value);
    // Sound and vibration follow a real change only; a call that leaves the state as it was stays
    // silent.
    if (_state != before && puzzle) puzzle->Switched();
}

void CageLockSwitch::UpdateState() {
    PuzzleItem::UpdateState();
    Apply();
    isPlaced = _state == _targetState;
    // A locked switch resting on its target is marked as placed but does not announce it.
    if (isPlaced && !_locked) onPlaced.Invoke();  // a lesson pointing here moves on
}

void CageLockSwitch::SetStartValues() {
    // Writes the field directly to get past SetState's guards, then calls UpdateState so the wires
    // follow.
    _state = _startState;
    UpdateState();
}

void CageLockSwitch::Apply() {
    auto* puzzle = dynamic_cast<CageLockPuzzle*>(OwnerPuzzle());
    if (puzzle) puzzle->BeginSwitching();
    // The newly powered wire first, so a latch fed by both the old and the new wire stays open.
    const size_t live = !_locked && _state >= 0 ? static_cast<size_t>(_state) : _wires.size();
    if (live < _wires.size())
        if (auto* wire = _wires[live].Get()) wire->SetState(1);
    for (size_t i = 0; i < _wires.size(); ++i)
        if (auto* wire = _wires[i].Get(); wire && i != live) wire->SetState(0);
    // Must pair with BeginSwitching above, since the puzzle holds back its verdict until the count
    // returns to zero.
    if (puzzle) puzzle->EndSwitching();
}

void CageLockSwitch::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (_wires.empty()) out.push_back({gameObject(), "CageLockSwitch._wires", "lists no wires: the switch powers nothing"});
    for (size_t i = 0; i < _wires.size(); ++i)
        if (!_wires[i]) out.push_back({gameObject(), fmt::format("CageLockSwitch._wires[{}]", i), "names no CageLockWire"});
    if (_targetState < 0 || _targetState >= _statesLimit)
        out.push_back({gameObject(), "CageLockSwitch._targetState",
                       fmt::format("{} is outside the switch's states 0..{}", _targetState, _statesLimit - 1)});
}

// ---- latches ----

void CageLockLatch::Awake() {
    PuzzleItem::Awake();
    // _shown is the position the lever last took; starting it at the loaded state means
    // UpdateState reacts only to a difference from that.
    _shown = _state;
    // Old subscriptions are dropped first, so waking again does not leave each wire reporting
    // twice.
    _wireChanges.clear();
    for (auto& ref : _wires)
        if (auto* wire = ref.Get()) _wireChanges.push_back(wire->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { Evaluate(); }));
}

void CageLockLatch::Start() {
    Evaluate();  // the switches may have powered their wires before this latch listened
    // Set after the first Evaluate, so that the correction at load places the lever directly and
    // later changes slide.
    _started = true;
}

// The slide works on the lever's transform, so it is stopped before the latch goes away.
void CageLockLatch::OnDestroy() { _slide.Kill(); }

void CageLockLatch::Evaluate() {
    // The wires are combined by "or": one powered wire is enough, and a latch with no valid wire
    // stays locked.
    bool powered = false;
    for (auto& ref : _wires)
        if (const auto* wire = ref.Get()) powered = powered || wire->State() == 1;
    SetState(powered ? 1 : 0);
}

void CageLockLatch::UpdateState() {
    PuzzleItem::UpdateState();
    if (_state == _shown) return;
    _shown = _state;
    // Without a separate lever the latch's own object moves. Both positions are local to the
    // parent.
    engine::Transform* lever = _lever ? _lever.Get() : transform();
    const engine::Vector3 to = _state == 1 ? _unlockedPos : _lockedPos;
    // A slide still running would keep pulling the lever towards its old goal, so it ends before
    // either way of moving starts.
    _slide.Kill();
    if (!_started) {
        lever->SetLocalPosition(to);  // as the level loads: no slide, no sound
        return;
    }
    _slide = engine::Tweens::LocalMove(lever, to, kSlideSeconds);
    if (auto* source = _audioSource.Get()) source->Play();
}

void CageLockLatch::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (_wires.empty()) out.push_back({gameObject(), "CageLockLatch._wires", "lists no wires: the latch could never open"});
    for (size_t i = 0; i < _wires.size(); ++i)
        if (!_wires[i]) out.push_back({gameObject(), fmt::format("CageLockLatch._wires[{}]", i), "names no CageLockWire"});
}

// ---- the circuit ----

CageLockStart CageLockPuzzle::ReadStart(const ProblemSink& problem) const {
    CageLockStart start;
    for (auto* sw : gameObject()->GetComponentsInChildren<CageLockSwitch>(true)) start.switches.push_back(sw);
    // An authored latch list takes precedence over the search through children. Empty entries are
    // reported and skipped; if all are empty, the circuit is broken for want of latches.
    if (!_cageLocks.empty()) {
        for (size_t i = 0; i < _cageLocks.size(); ++i) {
            if (auto* latch = _cageLocks[i].Get()) start.latches.push_back(latch);
            else problem(this, fmt::format("_cageLocks[{}]", i), "names no CageLockLatch");
        }
    } else {
        for (auto* latch : gameObject()->GetComponentsInChildren<CageLockLatch>(true)) start.latches.push_back(latch);
    }
    if (start.latches.empty()) {
        problem(this, "_cageLocks", "the cage has no latches");
        start.broken = true;
    }
    if (start.switches.empty()) {
        problem(this, "children", "the circuit has no switches");
        start.broken = true;
    }
    // Numbers wires in the order they are first met and returns the existing number on a repeat.
    // If switch A lists w1 and w2 and switch B lists w3, they become 0, 1 and 2, and a latch fed
    // by w2 stores 1.
    auto wireNumber = [&](CageLockWire* wire) {
        auto at = std::find(start.wires.begin(), start.wires.end(), wire);
        if (at != start.wires.end()) return static_cast<int>(at - start.wires.begin());
        start.wires.push_back(wire);
        return static_cast<int>(start.wires.size()) - 1;
    };
    std::vector<const CageLockSwitch*> feeder;  // which switch powers each wire
    for (CageLockSwitch* sw : start.switches) {
        CageLockCircuit::Switch s;
        s.states = std::max(1, sw->StatesLimit());
        s.locked = sw->Locked();
        for (const auto& ref : sw->Wires()) {
            CageLockWire* wire = ref.Get();
            if (!wire) {
                // The gap has to be kept, because a wire's position in the list is the switch
                // state that powers it; dropping it would shift the later wires by one state.
                s.wires.push_back(-1);
                continue;
            }
            const int n = wireNumber(wire);
            // wireNumber may just have added a wire, so the table grows to match before it is
            // indexed.
            feeder.resize(start.wires.size(), nullptr);
            // Two switches on one wire would undo each other, since Apply turns off the wires its
            // own state does not select. The circuit is therefore marked broken.
            if (feeder[static_cast<size_t>(n)] && feeder[static_cast<size_t>(n)] != sw) {
                problem(sw, "_wires", fmt::format("wire '{}' is also fed by switch '{}': a wire has one switch",
                                                  wire->gameObject()->Name(), feeder[static_cast<size_t>(n)]->gameObject()->Name()));
                start.broken = true;
            }
            feeder[static_cast<size_t>(n)] = sw;
            s.wires.push_back(n);
        }
        start.circuit.switches.push_back(s);
    }
    for (CageLockLatch* latch : start.latches) {
        std::vector<int> wires;
        // A wire that no switch lists gets a new number here; it belongs to the circuit, but
        // nothing in it powers the wire.
        for (const auto& ref : latch->Wires())
            if (CageLockWire* wire = ref.Get()) wires.push_back(wireNumber(wire));
        if (wires.empty()) {
            problem(latch, "_wires", "lists no wires: the latch could never open");
            start.broken = true;
        }
        // Reported only; the latch still counts towards opening the cage.
        if (latch->OwnerPuzzle() != this) problem(latch, "_cageLocks", "stands outside the circuit's puzzle");
        start.circuit.latches.push_back(wires);
    }
    start.circuit.wires = static_cast<int>(start.wires.size());
    return start;
}

void CageLockPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    // Cleared before the broken test, so a circuit that wakes broken keeps no subscriptions from
    // before.
    _latchChanges.clear();
    if (_start.broken) return;  // inert, and closable: the level closes puzzles, not the circuit
    for (CageLockLatch* latch : _start.latches) {
        latch->SetActive(true);
        _latchChanges.push_back(latch->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { LatchChanged(); }));
    }
}

void CageLockPuzzle::Switched() {
    Vibration::Trigger();
    SoundManager::PlayIfAny(_switchSound);
}

void CageLockPuzzle::EndSwitching() {
    // Only the outermost switching step passes the count test, and only if a latch reported a
    // change meanwhile.
    if (--_switching > 0 || !_latchesMoved) return;
    _latchesMoved = false;
    LatchChanged();
}

void CageLockPuzzle::LatchChanged() {
    // Suppose latch A hangs on wire 0 and latch B on wire 1 of the same switch. Going from 0 to 1
    // opens B before A closes, so for a moment both are open. Noting the change and judging it in
    // EndSwitching keeps that moment from winning the puzzle.
    if (_switching > 0) {
        _latchesMoved = true;
        return;
    }
    // Completion is final here: a latch that closes afterwards does not take the win back.
    if (_start.broken || _state == PuzzleState::Completed) return;
    bool open = true;
    for (const CageLockLatch* latch : _start.latches) open = open && latch->State() == 1;
    const PuzzleState next = open ? PuzzleState::Completed : PuzzleState::Undefined;
    // Several latches can report without altering the verdict; leaving here keeps the state event
    // to real transitions.
    if (next == _state) return;
    SetState(next);
    if (next == PuzzleState::Completed) SoundManager::PlayIfAny(_completeSound);
    // Sent after SetState, so listeners that query the puzzle see the new state.
    InvokeChangeStateEvent();
}

void RegisterCageLockTypes() {
    engine::meta::Class<CageLockWire>("CageLockWire")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_offColor", &CageLockWire::_offColor)
        .Field("_onColor", &CageLockWire::_onColor);
    engine::meta::Class<CageLockSwitch>("CageLockSwitch")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_wires", &CageLockSwitch::_wires);
    engine::meta::Class<CageLockLatch>("CageLockLatch")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_wires", &CageLockLatch::_wires)
        .Field("_lever", &CageLockLatch::_lever)
        .Field("_lockedPos", &CageLockLatch::_lockedPos)
        .Field("_unlockedPos", &CageLockLatch::_unlockedPos)
        .Field("_audioSource", &CageLockLatch::_audioSource);
    engine::meta::Class<CageLockPuzzle>("CageLockPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_cageLocks", &CageLockPuzzle::_cageLocks)
        .Field("_switchSound", &CageLockPuzzle::_switchSound)
        .Field("_completeSound", &CageLockPuzzle::_completeSound);
    // Registers the layout check under the same name as the type, beside the fields it depends on.
    Puzzles::Common::SolutionChecks::Register("CageLockPuzzle", &CageLockPuzzle::CheckLayout);
}

}  // namespace game
