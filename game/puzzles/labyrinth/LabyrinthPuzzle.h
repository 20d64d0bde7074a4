#pragma once
// The tilting labyrinth: a ball rolls through a maze under 2D gravity while the player turns the
// whole maze with a control (a knob on its back plate). When the ball enters the finish it stops
// dead and glides onto the finish's centre, and the puzzle is told; a ball that leaves the maze
// is put back at the start spot with the maze level again.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

namespace engine {
class Rigidbody2D;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

/// The ball: its 2D body, found on first use. Its collider's object must be named "Ball".
class LabyrinthBall : public Puzzles::Common::BasePuzzleItem {
public:
    static constexpr const char* kColliderName = "Ball";
    const char* TypeName() const override { return "LabyrinthBall"; }
    engine::Rigidbody2D* Rigidbody();

private:
    engine::Ref<engine::Rigidbody2D> _rigidbody;
};

/// The finish: a 2D trigger that counts the ball in.
class LabyrinthFinish : public Puzzles::Common::PuzzleItem, public engine::ITriggerHandler2D {
public:
    const char* TypeName() const override { return "LabyrinthFinish"; }
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class LabyrinthPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    /// Where a restart puts the ball, in the maze's frame, whatever the file says.
    static constexpr float kStartY = 610.0f;
    /// How fast a ball in the finish glides onto its centre, in the maze's units per second.
    static constexpr float kGlideSpeed = 120.0f;
    /// How near (squared, world units) counts as on the centre.
    static constexpr float kOnCentre = 0.001f;

    const char* TypeName() const override { return "LabyrinthPuzzle"; }
    void OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) override;
    /// Ball at the start spot, at rest and falling again; the maze level.
    void Restart() override;

    LabyrinthBall* Ball() const { return _ball.Get(); }
    LabyrinthFinish* Finish() const { return _finish.Get(); }
    engine::Transform* Maze() const;
    engine::GameObject* HintPath() const { return hintPath.Get(); }
    bool Gliding() const { return _gliding; }

    bool ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    engine::Ref<engine::GameObject> hintPath;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    friend void RegisterLabyrinthTypes();
    void OnFinishChanged();
    void StopBall(bool kinematic);
    /// The ball's distance from the maze's centre, in the ball's parent's units.
    float BallDistance() const;

    engine::Ref<LabyrinthBall> _ball;
    engine::Ref<LabyrinthFinish> _finish;
    float _resetDistance = 1000.0f;
    engine::Ref<engine::Transform> _maze;  ///< the part that turns; the puzzle's own object when not set
    bool _broken = false;
    bool _gliding = false;
    bool _opened = false;  ///< the ball has been let go once
    engine::Subscription _finishChanged;
};

/// The types, the lesson step and the layout check, for app/RegisterTypes.cpp.
void RegisterLabyrinthTypes();

}  // namespace game
