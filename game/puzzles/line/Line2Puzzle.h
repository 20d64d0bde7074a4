#pragma once
// The arrow path: the path starts on a fixed cell and must cover every cell; an arrow cell can be
// left only the way its arrow points. The stroke ends when it enters a finish cell or when the
// finger lifts: cells left uncovered turn the error colour and the board resets a moment later.
#include "engine/audio/AudioClip.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class Line2Puzzle;

enum class CellType { none = 0, leftArrow = 1, rightArrow = 2, finish = 3 };

class Line2Cell : public Puzzles::Common::PuzzleItem,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IPointerEnterHandler,
                  public engine::ui::IPointerUpHandler {
public:
    const char* TypeName() const override { return "Line2Cell"; }
    void OnPointerDown(engine::ui::PointerEventData&) override;
    void OnPointerEnter(engine::ui::PointerEventData&) override;
    void OnPointerUp(engine::ui::PointerEventData&) override;

    /// Shows the half-segment from the centre towards a neighbour in direction `towards`
    /// (from this cell to the neighbour, in the board's space).
    void ShowSegment(engine::Vector2 towards);
    void Paint(engine::Color color);
    /// Unchecked, white, no segments.
    void ResetCell();
    engine::Vector2 BoardPosition() const;

    engine::Ref<engine::ui::Image> upLine, rightLine, downLine, leftLine;
    engine::Ref<Line2Puzzle> _line2Puzzle;
    CellType cellType = CellType::none;
    bool checkedCell = false;
    engine::Ref<engine::ui::Image> back, symbol;

protected:
    void Awake() override;
};

/// The move rule of the arrow path, shared by the game and the layout check: may the path step
/// from a cell of type `from` by `d` (current position minus destination) within `maxDistance`?
bool ArrowStepAllowed(CellType from, engine::Vector2 d, float maxDistance);

/// The board as the file lays it out, read alike at creation and by the layout check.
struct Line2Start {
    std::vector<Line2Cell*> cells;  ///< the children of _cells, in order
    Line2Cell* start = nullptr;
    bool broken = false;
};

class Line2Puzzle : public Puzzles::Common::Puzzle,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
public:
    /// The pause between a covered board and the announced win.
    static constexpr float kCompleteDelay = 0.4f;

    const char* TypeName() const override { return "Line2Puzzle"; }
    void OnPointerDown(engine::ui::PointerEventData&) override { OnMouseDown(); }
    void OnPointerUp(engine::ui::PointerEventData&) override { OnMouseUp(); }
    void OnMouseDown();
    void OnMouseUp();
    /// The finger entering `destination` while dragging.
    void TryGo(Line2Cell* destination);
    void Restart() override;
    void Hide() override;

    Line2Cell* CurrentCell() const { return _currentCell.Get(); }
    bool InputBlocked() const { return _inputBlock; }
    bool IsDragging() const { return isDragging; }
    Line2Start ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    bool isDragging = false;

protected:
    void Awake() override;

private:
    friend void RegisterLineTypes();
    void StartBoard();
    void ResetBoard();
    void ChangePos(Line2Cell* destination);
    void Finish();

    engine::Ref<Line2Cell> _currentCell;
    engine::Ref<Line2Cell> _startCell;
    float _maxDistance = 85.0f;
    engine::Ref<engine::Transform> _cells;
    engine::Color _checkedCellColor{0.99f, 0.8f, 0.35f, 1.0f};
    engine::Color _errorCellColor{0.9f, 0.33f, 0.27f, 1.0f};
    float _waitBeforeRestart = 1.5f;
    float _curDirectionMagnitude = 0.0f;
    bool _inputBlock = false;
    std::shared_ptr<engine::AudioClip> _stepSound;
    std::shared_ptr<engine::AudioClip> _failedSound;
    std::shared_ptr<engine::AudioClip> _completeSound;
    Line2Start _layout;
};

}  // namespace game
