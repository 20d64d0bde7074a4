#pragma once
// The route grid: the player presses on a start cell and, without lifting the finger, draws a
// path through orthogonally adjacent cells that visits every open cell once and ends on an end
// cell. Blocked cells cannot be entered. A stroke lifted early, or one that covers the board but
// ends elsewhere, fails: the cells left out flash their failure marker and the board clears.
#include "engine/audio/AudioClip.h"
#include "engine/event/Event.h"
#include "engine/ui/EventHandlers.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <vector>

namespace engine::ui {
class Image;
class UILineRenderer;
}  // namespace engine::ui

namespace game {

enum class RoutePuzzleItemType { Pass = 0, Src = 1, Dst = 2 };

class LinePuzzleItem;

class LinePuzzleFieldCell : public Puzzles::Common::GridCell<LinePuzzleItem> {
public:
    const char* TypeName() const override { return "LinePuzzleFieldCell"; }
};

class LinePuzzleField : public Puzzles::Common::GridField<LinePuzzleFieldCell, LinePuzzleItem> {
public:
    const char* TypeName() const override { return "LinePuzzleField"; }
};

/// One cell's piece. State 0: not on the path, 1: on it. A locked piece is a blocked cell.
class LinePuzzleItem : public Puzzles::Common::PuzzleItem,
                       public Puzzles::Common::IHoverHandler,
                       public Puzzles::Common::ICellItem<LinePuzzleFieldCell>,
                       public Puzzles::Common::IRenderer {
public:
    /// How long a marker shows at the end of a stroke.
    static constexpr float kMarkerTime = 1.0f;

    const char* TypeName() const override { return "LinePuzzleItem"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Hover; }
    void HoverEnter(Puzzles::Common::IInteract&) override { OnHover.Invoke(this); }
    void HoverExit(Puzzles::Common::IInteract&) override {}

    RoutePuzzleItemType ItemType() const { return _itemType; }
    bool OnPath() const { return _state == 1; }
    void UpdateState() override;
    void UpdateRenderer() override;
    /// The stroke's outcome: the failure marker on open cells left out, the finish marker on all.
    void HandlePuzzleState(Puzzles::Common::PuzzleState state) override;
    /// Both markers hidden, off the path.
    void ResetState() override;
    void SetStartValues() override { ResetState(); }
    void HideMarkers();

    LinePuzzleFieldCell* ParentCell() const override { return _parentCell.Get(); }
    void SetParentCell(LinePuzzleFieldCell* cell) override { _parentCell.Reset(cell); }

    engine::Event<LinePuzzleItem*> OnHover;

protected:
    void Awake() override;

private:
    friend void RegisterLineTypes();
    RoutePuzzleItemType _itemType = RoutePuzzleItemType::Pass;
    engine::Ref<engine::GameObject> _completeObject;
    engine::Ref<engine::GameObject> _failedObject;
    engine::Ref<LinePuzzleFieldCell> _parentCell;
    engine::Ref<engine::ui::Image> _image;
    engine::Color _openColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _pathColor{0.45f, 0.78f, 0.36f, 1.0f};
    engine::Color _blockedColor{0.1f, 0.1f, 0.1f, 1.0f};
};

/// The drawn stroke: a polyline through the centres of the cells on the path.
class LinePointer : public engine::Component {
public:
    const char* TypeName() const override { return "LinePointer"; }
    /// Adds the point (a world position) to the line, with a soft vibration.
    void Move(engine::Vector3 worldPosition);
    void Clear();
    void HandlePuzzleChangeState(Puzzles::Common::PuzzleState state);
    const std::vector<engine::Vector2>& Positions() const { return _positions; }

private:
    friend void RegisterLineTypes();
    void Redraw();
    engine::Color _defaultColor{0.3f, 0.62f, 0.25f, 1.0f};
    engine::Color _failedColor{0.85f, 0.25f, 0.2f, 1.0f};
    engine::Ref<engine::ui::UILineRenderer> _line;
    std::vector<engine::Vector2> _positions;
};

/// The grid as the file lays it out, read alike at creation and by the layout check.
struct LineStart {
    LinePuzzleField* field = nullptr;
    std::vector<LinePuzzleItem*> items;  ///< one per cell, in cell order
    bool broken = false;
};

/// Whether two cells touch along a side: the grid's one move rule, for the game and the check.
bool RouteCellsAdjacent(glm::ivec2 a, glm::ivec2 b);

class LinePuzzle : public Puzzles::Common::Puzzle,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler {
public:
    /// The pause after the markers before the board clears or the win is told.
    static constexpr float kAfterMarkers = 0.5f;

    const char* TypeName() const override { return "LinePuzzle"; }
    void OnPointerDown(engine::ui::PointerEventData&) override { Press(); }
    void OnPointerUp(engine::ui::PointerEventData&) override { Release(); }
    /// The finger goes down anywhere on the board.
    void Press();
    /// The finger lifts: a stroke in progress is judged as finished.
    void Release();
    void HandlePuzzleItemHover(LinePuzzleItem* item);
    void Restart() override;
    void Hide() override;

    const std::vector<LinePuzzleItem*>& Sequence() const { return _sequence; }
    bool Started() const { return _started; }
    LineStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    friend void RegisterLineTypes();
    void Evaluate(bool finished);
    void Finish();
    void ActivateOnlyStarts();

    engine::Ref<LinePuzzleField> _field;
    engine::Ref<LinePointer> _linePointer;
    std::shared_ptr<engine::AudioClip> _failedSound;
    std::shared_ptr<engine::AudioClip> _stepSound;
    std::vector<engine::Ref<LinePuzzleItem>> _puzzleItems;
    std::vector<LinePuzzleItem*> _sequence;
    engine::Ref<LinePuzzleItem> _prevItem;
    engine::Ref<LinePuzzleItem> _lastHover;
    bool _start = false;
    bool _started = false;
    bool _finishing = false;
    LineStart _layout;
    std::vector<engine::Subscription> _hovers;
};

/// The route grid and the arrow path, their layout checks, for app/RegisterTypes.cpp.
void RegisterLineTypes();

}  // namespace game
