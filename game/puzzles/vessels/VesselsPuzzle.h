#pragma once
// The water vessels: measure water with vessels of different sizes. A tap fills a source vessel
// to the brim or empties any other; dragging a vessel onto another pours as much as fits. A
// vessel's state is 1 holding its target amount, 2 full, 0 otherwise, and the puzzle is a lock
// on those states. Units change at once; the picture (the vessel flying over, tilting and the
// water falling and rising) follows, and the win is told only once every vessel is at rest.
// A restart puts the water back as the file has it, so a wrong pour never strands the player.
#include "game/puzzles/locks/LockPuzzle.h"
#include "game/puzzles/vessels/VesselsRules.h"

#include <cstdint>
#include <vector>

namespace game {

class Bucket;

class VesselsPuzzleItem : public Puzzles::Common::PuzzleItem {
public:
    VesselsPuzzleItem() { _statesLimit = 3; }
    const char* TypeName() const override { return "VesselsPuzzleItem"; }

    /// Adds up to `amount` units, never past the brim; the units taken.
    int32_t Fill(int32_t amount);
    /// Removes up to `amount` units, never below empty; the units given.
    int32_t Empty(int32_t amount);
    /// To the brim / to nothing.
    void Fill() { Fill(_maxAmount); }
    void Empty() { Empty(_maxAmount); }

    int32_t Filled() const { return _filled; }
    int32_t MaxAmount() const { return _maxAmount; }
    int32_t TargetAmount() const { return _targetAmount; }
    float FilledRatio() const;
    bool Full() const { return _filled >= _maxAmount; }
    bool IsAnimating() const override;
    Bucket* GetBucket() const;
    /// Whether a tap fills this vessel (its bucket's _fillOnClick).
    bool IsSource() const;
    /// The water the file gave it, and the state that shows.
    void SetStartValues() override;
    vessels::VesselRule Rule() const { return {_maxAmount, _targetAmount, IsSource()}; }

protected:
    friend void RegisterVesselsTypes();
    friend class VesselsPuzzle;  // reads the start water
    void Awake() override;
    void ShowFill();

    int32_t _maxAmount = 1;
    int32_t _targetAmount = 0;
    int32_t _filled = 0;
    engine::Ref<Bucket> _bucket;
    int32_t _startFilled = 0;
};

/// The vessels as the file lays them out, read alike at creation and by the layout check.
struct VesselsStart {
    std::vector<VesselsPuzzleItem*> vessels;
    std::vector<vessels::VesselRule> rules;
    std::vector<int32_t> fills;
    bool broken = false;
};

class VesselsPuzzle : public LockPuzzle {
public:
    const char* TypeName() const override { return "VesselsPuzzle"; }
    LockStart ReadStart(const Puzzles::Common::ProblemSink& problem) const override;
    VesselsStart ReadVessels(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    /// Whether the player may make this move now: the puzzle is in play and, while a hint is
    /// played back, the move is the one it shows (`to` null for a tap).
    /// `anyDestination`: only whether `from` may be picked up for a pour.
    bool MoveAllowed(const VesselsPuzzleItem* from, const VesselsPuzzleItem* to, bool anyDestination = false) const;
    /// In play, the vessel not frozen: the blocks only, no lesson asked.
    bool MayTouch(const VesselsPuzzleItem* from) const;
    /// After each accepted move: hint recording and playback.
    void MoveMade(VesselsPuzzleItem* from, VesselsPuzzleItem* to);
    /// The water back as the file has it; every vessel at rest.
    void Restart() override;

protected:
    friend void RegisterVesselsTypes();
    void NoteMove(Puzzles::Common::PuzzleItem* item) override;
    void RunCompletion() override;
    void AnnounceWhenStill();
    void TellMoveWhenStill(engine::Ref<VesselsPuzzleItem> from, engine::Ref<VesselsPuzzleItem> to);

    engine::Ref<Puzzles::Common::PuzzleItem> _mainItem;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterVesselsTypes();

}  // namespace game
