#pragma once
// Press sequences: pieces pressed in a given order. The puzzle keeps a window of the last N
// presses (N = the length of the sequence), filled with zeros at the start, and is won when the
// window equals the sequence. A wrong press only shifts the window. The bells add a rhythm rule:
// a pause longer than the fail delay breaks the run, so the tune is rung again from its start.
// The remote's buttons stand in the level and flash when pressed.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <vector>

namespace game {

/// The move rule, shared by the game and the layout check: the last N presses, oldest first.
/// The window never grows, so a press allocates nothing.
class SequenceWindow {
public:
    /// N zeros.
    void Reset(size_t length);
    /// Drops the oldest entry and appends `index` (a break in the run appends -1).
    void Push(int32_t index);
    bool Matches(const std::vector<int32_t>& sequence) const { return _entries == sequence; }
    const std::vector<int32_t>& Entries() const { return _entries; }

private:
    std::vector<int32_t> _entries;
};

/// The pieces and the sequence as the file has them, read alike at creation and by the check.
struct SequenceStart {
    std::vector<Puzzles::Common::PuzzleItem*> items;
    bool broken = false;
};

class SequencePuzzle : public Puzzles::Common::ScenePuzzle {
public:
    /// The pause between the last piece settling and the activator hearing of the win.
    static constexpr float kAnnounceDelay = 0.3f;
    /// How often the win looks again whether a piece still animates.
    static constexpr float kSettlePoll = 0.05f;

    const char* TypeName() const override { return "SequencePuzzle"; }
    const std::vector<int32_t>& ValidSequence() const { return _validSequence; }
    const std::vector<int32_t>& CurrentSequence() const { return _currSequence.Entries(); }
    const std::vector<engine::Ref<Puzzles::Common::PuzzleItem>>& PuzzleItems() const { return _puzzleItems; }
    /// The window back to zeros, every piece active again.
    void Restart() override;

    SequenceStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    engine::SceneEvent<> _onComplete;

protected:
    friend void RegisterSequenceTypes();
    void Awake() override;
    /// Every state change of a piece is a press.
    virtual void HandlePress(Puzzles::Common::PuzzleItem* item);
    void WaitForPiecesThenAnnounce();
    bool AnyPieceAnimating() const;

    std::vector<engine::Ref<Puzzles::Common::PuzzleItem>> _puzzleItems;
    std::vector<int32_t> _validSequence{1, 2};
    SequenceWindow _currSequence;
    SequenceStart _start;
    std::vector<engine::Subscription> _itemChanges;
    bool _restarting = false;  ///< pieces put back by Restart are not presses
};

/// A bell: a tap rings it (its state steps on), with its own sound.
class BellsPuzzleBell : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IClickHandler {
public:
    const char* TypeName() const override { return "BellsPuzzleBell"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { Click(); }
    void Click() override;

protected:
    friend void RegisterSequenceTypes();
    engine::Ref<engine::AudioSource> _audioSource;
};

class BellsPuzzle : public SequencePuzzle {
public:
    const char* TypeName() const override { return "BellsPuzzle"; }
    float FailDelay() const { return _failDelay; }

    engine::SceneEvent<> _onFail;

protected:
    friend void RegisterSequenceTypes();
    void HandlePress(Puzzles::Common::PuzzleItem* item) override;
    void OnPause();

    float _failDelay = 0.5f;
};

/// The types, the lesson step and the layout checks, for app/RegisterTypes.cpp.
void RegisterSequenceTypes();

}  // namespace game
