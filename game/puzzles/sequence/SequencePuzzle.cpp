/*
 * Runs puzzles won by pressing pieces in a set order. Awake reads the layout through ReadStart
 * and, if nothing is broken, subscribes to each piece, so that a state change arrives in
 * HandlePress. There the piece's index enters the window, and a match completes the puzzle,
 * switches the pieces off and waits for them to settle before the change is announced. The bells
 * use the same path and add a countdown whose end pushes a break into the window. Restart holds a
 * flag so that pieces being put back do not count.
 */
#include "game/puzzles/sequence/SequencePuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/sequence/RemotePuzzle.h"
#include "game/puzzles/sequence/RemoteTutorialStep.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleItem;
using Puzzles::Common::PuzzleState;

// ---- the window ----

void SequenceWindow::Reset(size_t length) { _entries.assign(length, 0); }

void SequenceWindow::Push(int32_t index) {
    if (_entries.empty()) return;
    // The oldest entry rotates to the back and is overwritten there: [0, 1] with a press of 2
    // becomes [1, 0], then [1, 2].
    std::rotate(_entries.begin(), _entries.begin() + 1, _entries.end());
    _entries.back() = index;
}

// ---- the sequence puzzle ----

SequenceStart SequencePuzzle::ReadStart(const ProblemSink& problem) const {
    SequenceStart start;
    if (_puzzleItems.empty()) {
        problem(this, "_puzzleItems", "the puzzle has no pieces");
        start.broken = true;
    }
    for (size_t i = 0; i < _puzzleItems.size(); ++i) {
        PuzzleItem* item = _puzzleItems[i].Get();
        if (!item) {
            problem(this, fmt::format("_puzzleItems[{}]", i), "names no puzzle piece");
            start.broken = true;
            // A null piece is left out of start.items, so positions there can differ from those in
            // _puzzleItems.
            continue;
        }
        // The window stores indices, not pieces, so two pieces sharing one could not be told
        // apart. Comparing with earlier pieces only reports a pair once, on the later piece.
        for (const PuzzleItem* earlier : start.items)
            if (earlier->Index() == item->Index()) {
                problem(item, "_index", fmt::format("{} is also the index of piece '{}'", item->Index(), earlier->gameObject()->Name()));
                start.broken = true;
            }
        if (item->StatesLimit() < 2) {
            problem(item, "_statesLimit", "a press changes the piece's state, so it needs at least two");
            start.broken = true;
        }
        start.items.push_back(item);
    }
    if (_validSequence.empty()) {
        problem(this, "_validSequence", "is empty: the puzzle could never be won");
        start.broken = true;
    }
    for (size_t i = 0; i < _validSequence.size(); ++i) {
        const int32_t wanted = _validSequence[i];
        const bool known = std::any_of(start.items.begin(), start.items.end(), [wanted](const PuzzleItem* item) { return item->Index() == wanted; });
        // Without pieces every entry would be unknown; that layout is already marked broken above,
        // so the extra reports are held back.
        if (!known && !start.items.empty()) {
            problem(this, fmt::format("_validSequence[{}]", i), fmt::format("{} is the index of no piece", wanted));
            start.broken = true;
        }
    }
    // The negated comparison refuses NaN as well as zero and negative delays.
    if (auto* bells = dynamic_cast<const BellsPuzzle*>(this); bells && !(bells->FailDelay() > 0.0f)) {
        problem(this, "_failDelay", fmt::format("is {}: every pause would break the run, so the bells could never be won", bells->FailDelay()));
        start.broken = true;
    }
    return start;
}

void SequencePuzzle::Awake() {
    _currSequence.Reset(_validSequence.size());
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    _itemChanges.clear();
    if (_start.broken) return;  // inert, and closable: the level closes puzzles, not the sequence
    for (PuzzleItem* item : _start.items) {
        item->SetActive(true);
        _itemChanges.push_back(item->OnChangeState.Subscribe(this, [this, item](Puzzles::Common::IPuzzleItem*) { HandlePress(item); }));
    }
}

void SequencePuzzle::HandlePress(PuzzleItem* item) {
    if (_state == PuzzleState::Completed || _start.broken || _restarting) return;
    // A wrong press needs no reset. For {1, 2}, the presses 1, 1, 2 give [0, 1], [1, 1] and [1,
    // 2], which wins.
    _currSequence.Push(item->Index());
    RecordHintStep(item, nullptr);  // authors' --record-hints only
    item->onPlaced.Invoke();        // a hint being played back moves on
    const PuzzleState next = _currSequence.Matches(_validSequence) ? PuzzleState::Completed : PuzzleState::Undefined;
    // Completed was ruled out at the top, so in the Undefined state a press that does not match
    // ends here.
    if (next == _state) return;
    SetState(next);
    _isCompleting = true;  // the level holds back and hint until the win is told
    _onComplete.Invoke();
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* piece = ref.Get()) piece->SetActive(false);
    WaitForPiecesThenAnnounce();
}

bool SequencePuzzle::AnyPieceAnimating() const {
    return std::any_of(_puzzleItems.begin(), _puzzleItems.end(), [](const auto& ref) {
        const PuzzleItem* item = ref.Get();
        return item && item->IsAnimating();
    });
}

void SequencePuzzle::WaitForPiecesThenAnnounce() {
    if (AnyPieceAnimating()) {
        // Each look schedules the next. If the pieces move for 0.12 s, the looks at about 0.05 and
        // 0.10 s wait again, the one at 0.15 s passes, and the win is announced about 0.3 s later.
        StartOutcomeWait(kSettlePoll, [this] { WaitForPiecesThenAnnounce(); });
        return;
    }
    StartOutcomeWait(kAnnounceDelay, [this] {
        // Cleared before the event, so listeners no longer find the puzzle completing.
        _isCompleting = false;
        InvokeChangeStateEvent();
    });
}

void SequencePuzzle::Restart() {
    _restarting = true;
    ScenePuzzle::Restart();
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* item = ref.Get()) item->SetActive(true);
    _currSequence.Reset(_validSequence.size());
    _restarting = false;
}

// ---- the bells ----

void BellsPuzzleBell::Click() {
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed() || !Active()) return;
    Vibration::Trigger();
    if (auto* source = _audioSource.Get()) source->Play();
    // This step is the press itself: the puzzle hears of it through its subscription to the bell's
    // state change, not through a call from here.
    SetState(_state + 1);
}

void BellsPuzzle::HandlePress(PuzzleItem* item) {
    // The base goes first, so the test below sees the state after this press and a winning one
    // leaves no countdown behind.
    SequencePuzzle::HandlePress(item);
    if (_state == PuzzleState::Completed || _start.broken || _restarting) {
        Countdown().Reset();
        return;
    }
    // A lesson shows the bells one at a time and waits for the player: no rhythm while it runs.
    if (Puzzles::Common::IsTutorialActive()) return;
    Countdown().Start(_failDelay, [this] { OnPause(); });
}

void BellsPuzzle::OnPause() {
    if (_state == PuzzleState::Completed) return;
    // For {1, 2, 3}, a pause at [0, 1, 2] gives [1, 2, -1]. A late 3 then makes [2, -1, 3], so all
    // three bells must follow the break.
    _currSequence.Push(-1);
    _onFail.Invoke();
}

void RegisterSequenceTypes() {
    engine::meta::Class<SequencePuzzle>("SequencePuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_puzzleItems", &SequencePuzzle::_puzzleItems)
        .Field("_validSequence", &SequencePuzzle::_validSequence)
        .Field("_onComplete", &SequencePuzzle::_onComplete);
    engine::meta::Class<BellsPuzzleBell>("BellsPuzzleBell")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_audioSource", &BellsPuzzleBell::_audioSource);
    engine::meta::Class<BellsPuzzle>("BellsPuzzle")
        .Base<SequencePuzzle>()
        .Field("_failDelay", &BellsPuzzle::_failDelay)
        .Field("_onFail", &BellsPuzzle::_onFail);
    RegisterRemoteTypes();
    TutorialStepRemotePuzzleItemClick::RegisterType();
    // CheckLayout casts to SequencePuzzle without testing, so a kind listed here must derive from
    // it.
    for (const char* kind : {"SequencePuzzle", "BellsPuzzle", "RemotePuzzle"})
        Puzzles::Common::SolutionChecks::Register(kind, &SequencePuzzle::CheckLayout);
}

}  // namespace game
