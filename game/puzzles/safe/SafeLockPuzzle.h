#pragma once
// The latch safe: a dial (a piece turned by a knob control, its state the number it points at)
// is turned to a code. Each right number in order slides one latch open; every number the dial
// passes counts, so a wrong one on the way fails the attempt: the failure is told, every latch
// closes and the entry starts over with the dial left where it is. Numbers already entered are
// passed freely. The only game that reports Failed.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/common/MultiStagePuzzleHelper.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

/// A latch: state 0 closed, 1 open; its lever slides between the two spots in half a second.
class SafeLockLatch : public Puzzles::Common::PuzzleItem {
public:
    static constexpr float kSlideSeconds = 0.5f;

    const char* TypeName() const override { return "SafeLockLatch"; }
    void UpdateState() override;

protected:
    friend void RegisterSafeTypes();
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Transform> _lever;
    engine::Vector3 _lockedPos{0.0f};
    engine::Vector3 _unlockedPos{0.0f};
    engine::Ref<engine::AudioSource> _audioSource;
    int32_t _shown = 0;  ///< the state the lever was last sent to
    engine::Tween _slide;
};

/// A plain two-state piece of a safe.
class SafeLockPuzzleItem : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "SafeLockPuzzleItem"; }
};

/// The safe as the file lays it out, read alike at creation and by the layout check.
struct SafeLockStart {
    Puzzles::Common::PuzzleItem* knob = nullptr;
    std::vector<Puzzles::Common::PuzzleItem*> latches;
    bool broken = false;
};

/// What a dial number does to the entry, the rule the game and the check share.
enum class SafeEntry { Ignored, Accepted, Wrong };
SafeEntry JudgeSafeNumber(const std::vector<int32_t>& valid, const std::vector<int32_t>& entered, int32_t number);

class SafeLockPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "SafeLockPuzzle"; }
    const std::vector<int32_t>& ValidSequence() const { return _validSequence; }
    const std::vector<int32_t>& CurrentSequence() const { return _currentSequence; }
    Puzzles::Common::PuzzleItem* Knob() const { return _knob.Get(); }
    /// The entry emptied and every latch closed; the dial turns back to its start unless the
    /// entry just failed; a failed or won safe announces Undefined.
    void Restart() override;

    SafeLockStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    /// Raised after a wrong number has reset the safe (the lesson shows the first number again).
    std::function<void()> onFail;

protected:
    friend void RegisterSafeTypes();
    void Awake() override;
    void HandleKnob();

    std::vector<int32_t> _currentSequence;
    engine::Ref<Puzzles::Common::PuzzleItem> _knob;
    engine::Ref<Puzzles::Common::PuzzleItemGroup> _latchesGroup;
    std::vector<int32_t> _validSequence;
    std::shared_ptr<engine::AudioClip> _completeSound;
    SafeLockStart _start;
    engine::Subscription _knobChanges;
    bool _restarting = false;  ///< the dial turned back by Restart enters nothing
};

/// The types, the lesson step and the layout check, for app/RegisterTypes.cpp.
void RegisterSafeTypes();

}  // namespace game
