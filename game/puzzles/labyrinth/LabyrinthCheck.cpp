// The labyrinth's layout check. Whether a maze can be rolled through is geometry the check does
// not judge; what it proves is that the pieces the rules need are there and agree with them:
// a ball with a 2D body whose collider's object is named "Ball" (nothing else enters the
// finish), a finish that is a 2D trigger, the ball starting where every restart puts it, and
// that start inside the reset distance (else the ball is put back for ever).
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

namespace game {

bool LabyrinthPuzzle::ReadStart(const Puzzles::Common::ProblemSink& problem) const {
    bool ok = true;
    auto* ball = _ball.Get();
    auto* finish = _finish.Get();
    if (!ball) problem(this, "_ball", "the labyrinth has no ball"), ok = false;
    if (!finish) problem(this, "_finish", "the labyrinth has no finish"), ok = false;
    if (!(_resetDistance > 0.0f)) problem(this, "_resetDistance", fmt::format("{}: the ball would be put back at once", _resetDistance)), ok = false;
    if (ball) {
        if (!ball->gameObject()->GetComponent<engine::Rigidbody2D>())
            problem(ball, "components", "the ball has no Rigidbody2D to roll with"), ok = false;
        const auto* collider = ball->gameObject()->GetComponentInChildren<engine::Collider2D>(true);
        if (!collider) problem(ball, "components", "the ball has no 2D collider"), ok = false;
        else if (collider->gameObject()->Name() != LabyrinthBall::kColliderName)
            problem(collider->gameObject(), "name", fmt::format("the ball's collider is on '{}': only an object named \"{}\" enters the finish",
                                                                collider->gameObject()->Name(), LabyrinthBall::kColliderName)),
                ok = false;
    }
    if (finish) {
        const auto* trigger = finish->gameObject()->GetComponent<engine::Collider2D>();
        if (!trigger || !trigger->IsTrigger()) problem(finish, "components", "the finish needs a 2D collider with isTrigger"), ok = false;
    }
    return ok;
}

void LabyrinthPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& maze = static_cast<LabyrinthPuzzle&>(puzzle);
    if (!maze.ReadStart(report.Sink())) return;
    const engine::Transform* ball = maze._ball->transform();
    const engine::Vector3 start = ball->LocalPosition();
    const engine::Vector3 spot{0.0f, kStartY, 0.0f};
    if (glm::length(start - spot) > 0.5f)
        report.Problem(maze._ball.Get(), "transform.position",
                       fmt::format("({}, {}, {}): every restart puts the ball at (0, {}, 0), so start it there", start.x, start.y, start.z, kStartY));
    const engine::Transform* frame = ball->Parent();
    const engine::Vector3 centre = frame ? frame->InverseTransformPoint(maze.Maze()->Position()) : maze.Maze()->Position();
    if (glm::length(spot - centre) > maze._resetDistance)
        report.Problem(&maze, "_resetDistance", fmt::format("{} is less than the start spot's distance {} from the maze's centre", maze._resetDistance, glm::length(spot - centre)));
}

}  // namespace game
