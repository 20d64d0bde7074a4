#pragma once
// The state-pattern lock: a scene puzzle whose pieces are turned by the puzzle controls (knobs,
// rollers, toggles, colour toggles). Solved when piece i is in state _validItemStates[i] for
// every i; the lock then plays its sound, raises its own event at once, freezes the pieces and
// tells the activator 0.3 s later. The figure and scarab locks are the same game in other
// dress. The water vessels derive from it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

/// A lock piece: a restart puts it in state 1 and unlocks it; its sound plays on every change.
class LockPuzzleItem : public Puzzles::Common::PuzzleItem {
public:
    /// The state a restart gives every lock piece, whatever the file says.
    static constexpr int32_t kRestartState = 1;

    const char* TypeName() const override { return "LockPuzzleItem"; }
    void Awake() override;
    void UpdateState() override;
    void SetStartValues() override;

protected:
    friend void RegisterLockTypes();
    engine::Ref<engine::AudioSource> _audioSource;
    int32_t _sounded = 0;  ///< the state the sound last played for
};

/// The figure lock's piece: its sound plays on every change; a restart leaves it as it is.
class FigurePuzzleItem : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "FigurePuzzleItem"; }
    void Awake() override;
    void UpdateState() override;

protected:
    friend void RegisterLockTypes();
    engine::Ref<engine::AudioSource> _audioSource;
    int32_t _sounded = 0;
};

/// The scarab lock's piece: a plain two-state piece.
class ScarabPuzzleItem : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "ScarabPuzzleItem"; }
};

/// The lock as the file lays it out, read alike at creation and by the layout check.
struct LockStart {
    std::vector<Puzzles::Common::PuzzleItem*> items;
    bool broken = false;
};

class LockPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    /// The pause between the match and the activator hearing of it.
    static constexpr float kAnnounceDelay = 0.3f;

    const char* TypeName() const override { return "LockPuzzle"; }
    const std::vector<int32_t>& ValidItemStates() const { return _validItemStates; }
    const std::vector<engine::Ref<Puzzles::Common::PuzzleItem>>& PuzzleItems() const { return _puzzleItems; }
    /// Every piece in its valid state (false for a broken lock).
    bool PatternMatches() const;
    /// The base restart, which puts every lock piece in state 1; a lock frozen by a win it never
    /// told is played again (and won at once if the pieces still match).
    void Restart() override;

    /// Reads the pieces and the pattern; the vessels add their own reading.
    virtual LockStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    engine::SceneEvent<> _onComplete;

protected:
    friend void RegisterLockTypes();
    void Awake() override;
    virtual void InitItem(Puzzles::Common::PuzzleItem* item);
    virtual void HandlePuzzleUpdate(Puzzles::Common::PuzzleItem* item);
    virtual Puzzles::Common::PuzzleState GetPuzzleState() const;
    /// A piece changed by the player: its placed flag, hint recording and playback.
    virtual void NoteMove(Puzzles::Common::PuzzleItem* item);
    /// Sound, the lock's event, the pieces frozen, then the announcement after a pause.
    virtual void RunCompletion();
    void PlayCompleteSound() const;
    void FreezeItems();
    /// The index of a piece in _puzzleItems, or -1.
    int IndexOf(const Puzzles::Common::PuzzleItem* item) const;

    std::vector<engine::Ref<Puzzles::Common::PuzzleItem>> _puzzleItems;
    std::vector<int32_t> _validItemStates;
    std::shared_ptr<engine::AudioClip> _completeSound;
    LockStart _start;
    std::vector<engine::Subscription> _itemChanges;
    bool _restarting = false;  ///< pieces put back by Restart are not moves
};

class FigurePuzzle : public LockPuzzle {
public:
    const char* TypeName() const override { return "FigurePuzzle"; }
};

class ScarabPuzzle : public LockPuzzle {
public:
    const char* TypeName() const override { return "ScarabPuzzle"; }
};

/// The types, the lesson step and the layout checks, for app/RegisterTypes.cpp.
void RegisterLockTypes();

}  // namespace game
