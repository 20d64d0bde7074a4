#pragma once
// The cubes lift's lesson: a scripted solution played move by move. Every cube and the lift lose
// their drag handler; for each move only the piece it moves gets it back, and the hand shows the
// move: a cube from where it stands to its destination cell, the lift up or down its line. The
// lesson ends at the end of its script, once the board's win has been told.
//
// A board that has left the script's path (the player played on before asking, or dropped a cube
// elsewhere) is met where it stands when it equals a board of the script, else set back to the
// start, so the lesson always leads to the solution.
#include "engine/core/Ref.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/cubes/CubesRule.h"

#include <cstdint>
#include <vector>

namespace Puzzles::Controls {
class UIDragHandler;
}

namespace game {

class CubesPuzzle;

/// The boards the script passes through, from `start`; empty when a move cannot be made (the
/// move's number in `badMove`).
std::vector<CubesBoard> CrystalScriptBoards(const CubesLayout& layout, const CubesBoard& start,
                                            const std::vector<int32_t>& fromCell, const std::vector<int32_t>& toCell,
                                            const std::vector<int32_t>& sliderType, const std::vector<int32_t>& sliderLevels,
                                            int32_t* badMove);

class TutorialStepCrystalPuzzle : public TutorialStep {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kHandSpeed = 280.0f;
    /// How far above and below the lift the hand's stroke reaches, at least (a little more than
    /// half a level's height).
    static constexpr float kLiftStroke = 50.0f;

    const char* TypeName() const override { return "TutorialStepCrystalPuzzle"; }
    static void RegisterType();
    void StartStep() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    int32_t CurrentMove() const { return _currentStep; }
    int32_t Moves() const { return static_cast<int32_t>(FromCell.size()); }

    engine::Ref<Puzzles::Common::PuzzleActivator> _crystalPuzzle;
    std::vector<int32_t> FromCell;      ///< the cube a move drags (its number in the puzzle's cubes)
    std::vector<int32_t> ToCell;        ///< the cell it goes to
    std::vector<int32_t> SliderType;       ///< 1: the move is the lift's, 0: a cube's
    std::vector<int32_t> SliderTF;         ///< lift moves: 1 = up, 0 = down
    std::vector<int32_t> SliderLevels;  ///< lift moves: the level it must reach

protected:
    void Update() override;
    void OnEndStep() override;

private:
    void ShowMove();
    bool MoveDone() const;
    CubesBoard LiveBoard() const;
    /// Whether the live board is where the script stands before move k.
    bool OnPath(int32_t k, const CubesBoard& live) const;
    /// Finds where the live board stands in the script (setting the board back when nowhere).
    void Resync();
    void EnableHandlers(bool on);
    Puzzles::Controls::UIDragHandler* HandlerOf(engine::Component* piece) const;

    engine::Ref<CubesPuzzle> _cubesPuzzle;
    int32_t _currentStep = 0;
    float _delay = 0.0f;
    bool _shown = false;
    std::vector<CubesBoard> _boards;
    engine::Ref<Puzzles::Controls::UIDragHandler> _enabled;
    float _handLiftY = 0.0f;
    int32_t _handLiftLevel = -1;
};

}  // namespace game
