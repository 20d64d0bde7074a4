/*
 * Turns changes of the dial's state into a code entry and shows the result on the latches. Awake
 * reads the laid-out pieces and subscribes to the dial; after that HandleKnob has JudgeSafeNumber
 * judge the new number, then passes over it, adds it to the entry, or fails and restarts. The
 * entry is always a leading part of the valid code, so its length is also the index of the number
 * expected next. Restart can move the dial itself, and a flag keeps that movement out of the
 * entry.
 */
#include "game/puzzles/safe/SafeLockPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/safe/SafeLockTutorialStep.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleItem;
using Puzzles::Common::PuzzleState;

// ---- latches ----

void SafeLockLatch::Awake() {
    PuzzleItem::Awake();
    // The state the latch wakes with counts as shown, so an update that changes nothing neither
    // slides the lever nor plays the sound.
    _shown = _state;
}

void SafeLockLatch::UpdateState() {
    PuzzleItem::UpdateState();
    if (_state == _shown) return;  // freezing and waking run through here too
    _shown = _state;
    engine::Transform* lever = _lever ? _lever.Get() : transform();
    // A latch closed again within the half second of its opening still has a slide running; it is
    // stopped so that two slides never pull one lever to different spots.
    _slide.Kill();
    _slide = engine::Tweens::LocalMove(lever, _state == 1 ? _unlockedPos : _lockedPos, kSlideSeconds);
    if (auto* source = _audioSource.Get()) source->Play();
}

void SafeLockLatch::OnDestroy() { _slide.Kill(); }

// ---- the rule ----

SafeEntry JudgeSafeNumber(const std::vector<int32_t>& valid, const std::vector<int32_t>& entered, int32_t number) {
    // A full entry ignores everything, which also keeps the index into `valid` below in range.
    if (entered.size() >= valid.size()) return SafeEntry::Ignored;
    // Must come before the comparison: with code 3, 1, 4 and 3 entered, turning back over 3 is
    // ignored, 1 is accepted and 4 is wrong. Without this test the second 3 would be wrong too.
    if (std::find(entered.begin(), entered.end(), number) != entered.end()) return SafeEntry::Ignored;
    return number == valid[entered.size()] ? SafeEntry::Accepted : SafeEntry::Wrong;
}

// ---- the safe ----

SafeLockStart SafeLockPuzzle::ReadStart(const ProblemSink& problem) const {
    // Reading goes on after a problem, so one pass reports them all; `broken` gathers whether any
    // of them stops play.
    SafeLockStart start;
    start.knob = _knob.Get();
    if (!start.knob) {
        problem(this, "_knob", "names no puzzle piece: the safe has no dial");
        start.broken = true;
    }
    // The order collected here matters: HandleKnob uses the dial number as the index into this
    // list. A missing group only leaves the list empty and does not break the safe.
    if (auto* group = _latchesGroup.Get()) {
        // The group collects its pieces when it wakes; before that (the check) read them alike.
        if (!group->Items().empty())
            for (const auto& ref : group->Items()) start.latches.push_back(ref.Get());
        else
            for (auto* item : group->gameObject()->GetComponentsInChildren<PuzzleItem>(true)) start.latches.push_back(item);
    }
    if (_validSequence.empty()) {
        problem(this, "_validSequence", "is empty: the safe could never open");
        start.broken = true;
    }
    const int32_t numbers = start.knob ? start.knob->StatesLimit() : 0;
    for (size_t i = 0; i < _validSequence.size(); ++i) {
        const int32_t n = _validSequence[i];
        if (start.knob && (n < 0 || n >= numbers)) {
            problem(this, fmt::format("_validSequence[{}]", i), fmt::format("{} is not on the dial (numbers 0..{})", n, numbers - 1));
            start.broken = true;
        }
        // Searches only the entries before this one, so a repeat is reported at its later place:
        // 2, 5, 2 is reported at index 2.
        if (std::find(_validSequence.begin(), _validSequence.begin() + static_cast<std::ptrdiff_t>(i), n) != _validSequence.begin() + static_cast<std::ptrdiff_t>(i)) {
            problem(this, fmt::format("_validSequence[{}]", i), fmt::format("{} comes twice: a number already entered is passed over, so the code could never be finished", n));
            start.broken = true;
        }
    }
    return start;
}

void SafeLockPuzzle::Awake() {
    _currentSequence.clear();
    _currentSequence.reserve(_validSequence.size());  // entries never allocate after this
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_start.broken) return;  // inert, and closable: the level closes puzzles, not the safe
    _knobChanges = _start.knob->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { HandleKnob(); });
}

void SafeLockPuzzle::HandleKnob() {
    // Restart sets the dial's state while `_restarting` is up, and that change would otherwise be
    // judged as a number the player dialled.
    if (_state == PuzzleState::Completed || _start.broken || _restarting) return;
    const int32_t n = _start.knob->State();
    switch (JudgeSafeNumber(_validSequence, _currentSequence, n)) {
        case SafeEntry::Ignored:
            return;
        case SafeEntry::Accepted:
            _currentSequence.push_back(n);
            // The latch is picked by the number itself, not by its place in the code: accepting 3
            // opens latch 3 even as the first entry. A number with no latch is still accepted.
            if (n >= 0 && n < static_cast<int32_t>(_start.latches.size()))
                if (PuzzleItem* latch = _start.latches[static_cast<size_t>(n)]) latch->SetState(1);
            RecordHintStep(_start.knob, nullptr);  // authors' --record-hints only
            _start.knob->onPlaced.Invoke();        // a hint being played back moves on
            if (_currentSequence == _validSequence) {
                SetState(PuzzleState::Completed);
                InvokeChangeStateEvent();
                if (auto* sound = SoundManager::Instance(); sound && _completeSound) sound->PlaySound(_completeSound, 0.0f, 1.0f);
            }
            return;
        case SafeEntry::Wrong:
            // Failed must be set before Restart, which reads it to leave the dial alone and to
            // announce the reset. `onFail` comes last so that its listener finds the entry already
            // empty.
            SetState(PuzzleState::Failed);
            InvokeChangeStateEvent();  // the activator plays the failure and raises its OnFail
            Restart();
            if (onFail) onFail();
            return;
    }
}

void SafeLockPuzzle::Restart() {
    // Taken before the base Restart runs, because both decisions below depend on how the last
    // attempt ended.
    const PuzzleState was = _state;
    _restarting = true;
    ScenePuzzle::Restart();
    _currentSequence.clear();
    for (PuzzleItem* latch : _start.latches)
        if (latch) latch->SetState(0);
    // A dial that just failed stays where it is; otherwise it turns back to its start.
    if (was != PuzzleState::Failed && _start.knob)
        if (auto* knob = _start.knob->gameObject()->GetComponent<Puzzles::Controls::Knob>()) {
            knob->ResetRotation();
            // The control has been turned back, so the piece's state is set to the number at that
            // angle; otherwise it would still hold the number dialled before.
            _start.knob->SetState(knob->StateForAngle(knob->Angle()));
        }
    _restarting = false;
    // Restarting a half-entered code is silent; only a failed or completed safe has a result to
    // take back.
    if (was == PuzzleState::Failed || was == PuzzleState::Completed) InvokeChangeStateEvent();  // Undefined
}

void RegisterSafeTypes() {
    engine::meta::Class<SafeLockLatch>("SafeLockLatch")
        .Base<PuzzleItem>()
        .Field("_lever", &SafeLockLatch::_lever)
        .Field("_lockedPos", &SafeLockLatch::_lockedPos)
        .Field("_unlockedPos", &SafeLockLatch::_unlockedPos)
        .Field("_audioSource", &SafeLockLatch::_audioSource);
    engine::meta::Class<SafeLockPuzzleItem>("SafeLockPuzzleItem").Base<PuzzleItem>();
    engine::meta::Class<SafeLockPuzzle>("SafeLockPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_knob", &SafeLockPuzzle::_knob)
        .Field("_latchesGroup", &SafeLockPuzzle::_latchesGroup)
        .Field("_validSequence", &SafeLockPuzzle::_validSequence)
        .Field("_completeSound", &SafeLockPuzzle::_completeSound);
    TutorialStepSafeLockMinigame::RegisterType();
    // CheckLayout casts the puzzle it is given to SafeLockPuzzle without testing it, so it belongs
    // under this type name alone.
    Puzzles::Common::SolutionChecks::Register("SafeLockPuzzle", &SafeLockPuzzle::CheckLayout);
}

}  // namespace game
