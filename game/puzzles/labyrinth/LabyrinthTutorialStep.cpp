/*
 * Runs the labyrinth lesson from its start to its clean-up. StartStep subscribes to the
 * activator's completion, shows the way and arms Update by setting _turning. Update then moves
 * _dot along the way as the ball comes near the dots, measures the maze's tilt and passes it with
 * that dot's angle to ShowTurn, which builds the hand's arc on screen. _handShown records whether
 * this step has the hand on screen, so the hand is hidden only when the step put it there.
 * OnEndStep drops the subscription and hides all of it again.
 */
#include "game/puzzles/labyrinth/LabyrinthTutorialStep.h"

#include "game/puzzles/controls/Knob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"
#include "game/tutorial/UITutorialFingers.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>

namespace game {

// With no activator, or one already finished, the step completes at once, before the way is shown
// and before _turning is set.
void TutorialStepLabyrinthMinigame::StartStep() {
    TutorialStep::StartStep();
    auto* activator = _puzzleActivator.Get();
    if (!activator) {
        engine::Log::Warning("Tutorial step {}: _puzzleActivator: no labyrinth to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    if (activator->IsFinished()) {
        CompleteStep();
        return;
    }
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    ShowWay(true);
    _dot = 0;
    _handShown = false;
    // Without angles Update returns on its first line, so the WayAngles.size() - 1 there does not
    // wrap round on an empty list.
    _turning = !WayAngles.empty();
}

namespace {
/// The way's dots, in order (the hint path's children).
std::vector<engine::Transform*> Dots(const LabyrinthPuzzle* maze) {
    // The position in this list is the index into WayAngles, so the order of the children matters.
    // No maze or no hint path gives an empty list.
    std::vector<engine::Transform*> dots;
    if (auto* path = maze ? maze->HintPath() : nullptr)
        for (auto* child : path->transform()->Children()) dots.push_back(child);
    return dots;
}
// Brings an angle into -180 to 180, so a turn goes the shorter way round: 350 becomes -10.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}
}  // namespace

void TutorialStepLabyrinthMinigame::Update() {
    if (!_turning) return;
    auto* activator = _puzzleActivator.Get();
    auto* maze = activator ? dynamic_cast<LabyrinthPuzzle*>(activator->PuzzleInstance()) : nullptr;
    engine::Transform* board = maze ? maze->Maze() : nullptr;
    // The tilt is measured in the parent's frame, so a board without a parent cannot be taught.
    // The hand also goes away while the ball glides into the finish.
    if (!board || !board->Parent() || !maze->Ball() || maze->Gliding()) {
        if (_handShown) TutorialSteps::HideHands();
        _handShown = false;
        return;
    }
    const auto dots = Dots(maze);
    // Both points are taken into the board's own frame, so kReach is in maze units whatever the
    // tilt or the size on screen.
    const engine::Vector3 ball = board->InverseTransformPoint(maze->Ball()->transform()->Position());
    auto near = [&](size_t i) { return glm::distance(ball, board->InverseTransformPoint(dots[i]->Position())) < kReach; };
    // Back at the start (a restart, or the ball thrown out): the way begins again.
    if (!dots.empty() && near(0)) _dot = 0;
    // The search starts after the dot already reached, so rolling back does not undo progress, and
    // dots may be skipped: from dot 1, a ball near dot 3 moves _dot straight to 3.
    for (size_t i = static_cast<size_t>(_dot) + 1; i < dots.size(); ++i)
        if (near(i)) _dot = static_cast<int>(i);
    // Dots beyond the last angle keep using that angle: with 3 angles, dot 4 reads WayAngles[2].
    const size_t k = std::min(static_cast<size_t>(_dot), WayAngles.size() - 1);
    // The board's right axis seen from its parent gives the tilt: (1, 0) is level, (0, 1) is 90
    // degrees.
    const engine::Vector3 right = board->Parent()->InverseTransformDirection(board->Right());
    ShowTurn(glm::degrees(std::atan2(right.y, right.x)), WayAngles[k]);
}

void TutorialStepLabyrinthMinigame::ShowTurn(float angle, float target) {
    auto* f = TutorialSteps::Fingers();
    if (!f) return;
    // From 170 to -170 the difference is -340, which wraps to a turn of 20 degrees.
    const float turn = Wrap(target - angle);
    if (std::abs(turn) <= kTolerance) {
        if (_handShown) f->SetArrowStatic(false);
        _handShown = false;
        return;
    }
    auto* activator = _puzzleActivator.Get();
    auto* maze = activator ? dynamic_cast<LabyrinthPuzzle*>(activator->PuzzleInstance()) : nullptr;
    engine::Transform* board = maze ? maze->Maze() : nullptr;
    if (!board) return;
    // The hand circles where the finger turns the maze: on the maze itself, or on a wheel
    // apart from it.
    engine::Transform* pivot = board;
    // A knob that turns along with the board as its lever moves the circle's centre from the maze
    // to that knob; if several match, the last one found wins.
    for (auto* knob : maze->gameObject()->GetComponentsInChildren<Puzzles::Controls::Knob>(true))
        if (knob->Lever() == board && knob->TurnsWithLever()) pivot = knob->transform();
    const float radius = pivot == board ? kMazeRadius : turnRadius;
    // Shown already from about here, with the camera where it was: the hand keeps its loop.
    const engine::Vector3 centre = TutorialSteps::ScreenPositionOf(pivot->Position());
    // Update calls this every frame, and a new path each time would keep restarting the animation.
    // _shownFrom stays as it was on this early return, so a slow drift adds up until it passes 2
    // degrees.
    if (_handShown && _shownTarget == target && std::abs(Wrap(angle - _shownFrom)) < 2.0f &&
        glm::distance(centre, _shownCentre) < 4.0f)
        return;
    // A point near the top edge, carried round with the turn: the maze follows the finger.
    const engine::Vector3 around = board->Parent()->InverseTransformPoint(pivot->Position());
    // About one step per 3 degrees, and at least two: a turn of 45 gives 16 steps and so 17
    // points.
    const int steps = std::max(2, static_cast<int>(std::abs(turn) / 3.0f) + 1);
    std::vector<engine::Vector3> path;
    path.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(90.0f + angle + turn * static_cast<float>(i) / static_cast<float>(steps));
        const engine::Vector3 local = around + engine::Vector3(std::cos(a), std::sin(a), 0.0f) * radius;
        // The points go through the parent's frame, not the board's, because the board turns under
        // the finger and would carry the arc with it.
        path.push_back(TutorialSteps::ScreenPositionOf(board->Parent()->TransformPoint(local)));
    }
    f->SetArrowStatic(true);
    f->SetArrowStaticAnimatePath(std::move(path), 1.0f);
    _handShown = true;
    _shownFrom = angle;
    _shownTarget = target;
    _shownCentre = centre;
}

void TutorialStepLabyrinthMinigame::ShowWay(bool show) {
    auto* activator = _puzzleActivator.Get();
    auto* maze = activator ? dynamic_cast<LabyrinthPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (auto* path = maze ? maze->HintPath() : nullptr) path->SetActive(show);
    if (auto* picture = HintObject.Get()) picture->SetActive(show);
}

// Clearing _turning keeps a later Update from bringing the hand back.
void TutorialStepLabyrinthMinigame::OnEndStep() {
    _completed.Reset();
    ShowWay(false);
    if (_handShown) TutorialSteps::HideHands();
    _handShown = false;
    _turning = false;
}

// An empty WayAngles is a valid lesson without the hand, so there is nothing to count.
void TutorialStepLabyrinthMinigame::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (WayAngles.empty()) return;
    auto* activator = _puzzleActivator.Get();
    auto* maze = activator ? dynamic_cast<LabyrinthPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (!maze) return;
    const size_t dots = Dots(maze).size();
    if (dots != WayAngles.size())
        out.push_back({gameObject(), "TutorialStepLabyrinthMinigame.WayAngles",
                       fmt::format("{} angles for a way of {} dots: one angle per dot", WayAngles.size(), dots)});
}

void TutorialStepLabyrinthMinigame::RegisterType() {
    engine::meta::Class<TutorialStepLabyrinthMinigame>("TutorialStepLabyrinthMinigame")
        .Base<TutorialStep>()
        .Field("_puzzleActivator", &TutorialStepLabyrinthMinigame::_puzzleActivator)
        .Field("HintObject", &TutorialStepLabyrinthMinigame::HintObject)
        .Field("WayAngles", &TutorialStepLabyrinthMinigame::WayAngles)
        .Field("turnRadius", &TutorialStepLabyrinthMinigame::turnRadius);
}

}  // namespace game
