#pragma once
// The hex board: hexagonal tiles, each with a lever (a path or pipe segment) that turns a fixed
// angle per tap. Won when every tile shows its valid state; the tiles then freeze, light their
// finish objects, and the board announces the win once those have played out.
#include "engine/audio/AudioClip.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Animation;
}

namespace game {

class HexPuzzleItem;

class HexPuzzleFieldCell : public Puzzles::Common::HexCell<HexPuzzleItem> {
public:
    const char* TypeName() const override { return "HexPuzzleFieldCell"; }
};

class HexPuzzleField : public Puzzles::Common::HexField<HexPuzzleFieldCell, HexPuzzleItem> {
public:
    const char* TypeName() const override { return "HexPuzzleField"; }
};

/// A tile. Its state counts the taps (wrapping at _statesLimit); the lever stands at
/// state × _rotationAngle degrees about its own z axis.
class HexPuzzleItem : public Puzzles::Common::PuzzleItem,
                      public Puzzles::Common::IClickHandler,
                      public Puzzles::Common::ICellItem<HexPuzzleFieldCell>,
                      public Puzzles::Common::IRenderer {
public:
    /// What the tile's artwork shows; the rules never ask.
    enum class ItemTypes { Default = 0, Src = 1, Dst = 2 };
    /// How long a tile without an animated finish object counts as animating.
    static constexpr float kFinishWithoutAnimation = 1.0f;

    const char* TypeName() const override { return "HexPuzzleItem"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { OnClick(); }
    void Click() override { OnClick(); }
    /// The tile's tap: one state on, unless the tile is frozen or a lesson points elsewhere.
    void OnClick();
    void UpdateState() override;
    void UpdateRenderer() override;
    void HandlePuzzleState(Puzzles::Common::PuzzleState state) override;
    void ResetState() override;
    /// Whether the finish object still plays, `seconds` after the board was solved.
    bool FinishPlaying(float seconds) const;

    HexPuzzleFieldCell* ParentCell() const override { return _parentCell.Get(); }
    void SetParentCell(HexPuzzleFieldCell* cell) override { _parentCell.Reset(cell); }
    int32_t RotationAngle() const { return _rotationAngle; }
    ItemTypes ItemType() const { return _itemType; }
    engine::Transform* Lever() const { return _lever.Get(); }

    engine::SceneEvent<> OnClickEvent;

protected:
    void Awake() override;

private:
    friend void RegisterHexTypes();
    engine::Ref<engine::Transform> _lever;
    int32_t _rotationAngle = -60;
    ItemTypes _itemType = ItemTypes::Default;
    engine::Ref<engine::GameObject> _completeObject;
    engine::Ref<HexPuzzleFieldCell> _parentCell;
};

/// The board as the file lays it out, read alike at creation and by the layout check.
struct HexStart {
    HexPuzzleField* field = nullptr;
    std::vector<HexPuzzleItem*> tiles;  ///< one per cell, in cell order
    bool broken = false;
};

class HexPuzzle : public Puzzles::Common::Puzzle {
public:
    /// The pause between the last finish animation and the announcement.
    static constexpr float kAnnounceAfterFinish = 0.5f;
    /// How often a finished board looks whether its finish objects still play.
    static constexpr float kFinishPoll = 0.05f;

    const char* TypeName() const override { return "HexPuzzle"; }
    const std::vector<engine::Ref<HexPuzzleItem>>& PuzzleItems() const { return _puzzleItems; }
    const std::vector<int32_t>& ValidItemStates() const { return _validItemStates; }
    HexPuzzleField* Field() const { return _start.field; }
    /// Every tile in its valid state (false for a broken board).
    bool PatternMatches() const;
    /// The tiles keep their rotation; a board frozen by a win it never announced plays again.
    void Restart() override;
    /// A board on a canvas is put away; a board standing in the level stays, like the level's
    /// other puzzles, and only its clock stops.
    void Hide() override;

    HexStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    friend void RegisterHexTypes();
    void HandleTileChange(HexPuzzleItem* tile);
    void Finish();
    void WaitForFinishObjects(float seconds);

    engine::Ref<HexPuzzleField> _field;
    std::vector<int32_t> _validItemStates;
    std::shared_ptr<engine::AudioClip> _itemSound;
    bool _itemVibration = false;
    std::shared_ptr<engine::AudioClip> _completeSound;
    std::vector<engine::Ref<HexPuzzleItem>> _puzzleItems;
    HexStart _start;
    std::vector<engine::Subscription> _tileChanges;
    bool _thawing = false;  ///< tiles waking in Restart are not moves
};

/// The types, the lesson step and the layout check, for app/RegisterTypes.cpp.
void RegisterHexTypes();

}  // namespace game
