#pragma once
// The labyrinth's lesson: the way through is shown (the labyrinth's hint path and the step's own
// picture) while the player rolls the ball freely; the labyrinth's completion ends it and hides
// both again. With `WayAngles` (one per dot of the way) the hand also turns the maze: once the
// ball has come near a dot, the hand circles from the maze's tilt to that dot's angle, and rests
// while the maze holds it.
#include "engine/core/Ref.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class TutorialStepLabyrinthMinigame : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepLabyrinthMinigame"; }
    static void RegisterType();
    void StartStep() override;
    /// The maze takes the finger while the way is shown.
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem*) const override { return true; }

    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    /// How near a dot (in maze units) the ball must come for its angle to hold.
    static constexpr float kReach = 150.0f;
    /// How far off the maze's tilt may be (degrees) before the hand shows the turn again.
    static constexpr float kTolerance = 4.0f;

    engine::Ref<Puzzles::Common::PuzzleActivator> _puzzleActivator;
    engine::Ref<engine::GameObject> HintObject;
    /// The maze's tilt to hold (degrees, turning its +x towards its +y) from each dot of the way on.
    std::vector<float> WayAngles;
    /// How far from a wheel's centre (the labyrinth's units) the hand circles when a wheel apart
    /// from the maze turns it; on the maze itself the hand circles near its edge.
    float turnRadius = 150.0f;
    static constexpr float kMazeRadius = 560.0f;

    /// The dot of the way the ball has come to last.
    int ReachedDot() const { return _dot; }

protected:
    void Update() override;
    void OnEndStep() override;
    void ShowWay(bool show);
    /// The hand circles on the maze from its tilt to `target`, or hides when it is there.
    void ShowTurn(float angle, float target);

    TutorialSteps::SceneListener _completed;
    bool _turning = false;  ///< the lesson is running with angles to teach
    int _dot = 0;
    bool _handShown = false;
    float _shownFrom = 0.0f, _shownTarget = 0.0f;
    engine::Vector3 _shownCentre{0.0f};  ///< where the maze was on screen (the camera may still fly)
};

}  // namespace game
