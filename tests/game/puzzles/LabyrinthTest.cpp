// The tilting labyrinth: only the ball enters the finish, where it stops dead and glides onto
// the centre before the win is told; a ball out of the maze is put back at the start spot with
// the maze level; the lesson shows the way while it runs.
#include "PuzzleFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"
#include "game/puzzles/labyrinth/LabyrinthTutorialStep.h"

#include <glm/glm.hpp>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Builds a small labyrinth in code, opens it through an activator and moves its bodies by hand.
// SetUp wires a ball, a tiltable maze, a finish trigger and a hidden way into one puzzle and
// starts it; the cases then place bodies, give them velocities and let time run with Seconds.
// Gravity is zero, so distances follow from those velocities alone. The inherited completes
// counter shows when the win has been told, which comes later than the puzzle's own Completed
// state. The last two cases run a lesson step on the same puzzle.
class LabyrinthPlay : public PuzzleFixture {
protected:
    LabyrinthPuzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    GameObject* maze = nullptr;
    LabyrinthBall* ball = nullptr;
    LabyrinthFinish* finish = nullptr;
    GameObject* path = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterLabyrinthTypes();
        Physics2D::SetGravity({0.0f, 0.0f});  // the ball moves only as each case pushes it
        level = MakeLevel();
        auto* root = GameObject::Create("Labyrinth");
        // The root stays inactive until the parts and references below are in place, so the puzzle
        // opens with its ball, finish and maze already set.
        root->SetActive(false);
        maze = GameObject::Create("Maze", root->transform());
        maze->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* goal = GameObject::Create("Finish", maze->transform());
        // The trigger's radius of 10 and the ball's of 5 touch at a centre distance of 15, so a
        // ball coming straight down enters the finish at y = -85.
        goal->transform()->SetLocalPosition({0, -100, 0});
        auto* trigger = goal->AddComponent<CircleCollider2D>();
        trigger->SetRadius(10.0f);
        trigger->SetIsTrigger(true);
        finish = goal->AddComponent<LabyrinthFinish>();
        path = GameObject::Create("Way", maze->transform());
        path->SetActive(false);
        // The ball hangs from the root, not from the maze, so tilting the maze's transform does
        // not carry it along.
        ball = MakeBody(root, LabyrinthBall::kColliderName, {0, 610, 0})->AddComponent<LabyrinthBall>();
        puzzle = root->AddComponent<LabyrinthPuzzle>();
        FieldOf<Ref<LabyrinthBall>>(puzzle, "LabyrinthPuzzle", "_ball").Reset(ball);
        FieldOf<Ref<LabyrinthFinish>>(puzzle, "LabyrinthPuzzle", "_finish").Reset(finish);
        FieldOf<Ref<Transform>>(puzzle, "LabyrinthPuzzle", "_maze").Reset(maze->transform());
        puzzle->hintPath.Reset(path);
        act = MakeActivator(puzzle);
        level->StartPuzzle(act);
    }
    void TearDown() override {
        // Gravity is a static setting that outlives this fixture, so it points downwards again
        // before other tests run in the same process.
        Physics2D::SetGravity({0.0f, -9.81f});
        PuzzleFixture::TearDown();
    }
    static GameObject* MakeBody(GameObject* root, const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name, root->transform());
        go->transform()->SetLocalPosition(at);
        go->AddComponent<CircleCollider2D>()->SetRadius(5.0f);
        go->AddComponent<Rigidbody2D>();
        return go;
    }
    Rigidbody2D* Body() { return ball->Rigidbody(); }
};

TEST_F(LabyrinthPlay, ABallAtSpeedStopsDeadAndGlidesOntoTheFinishBeforeTheWin) {
    EXPECT_EQ(Body()->BodyType(), RigidbodyType2D::Dynamic) << "opening the labyrinth lets the ball fall";
    // From y = -60 at 400 units a second the ball has 25 units to go before it touches the trigger
    // at -85, about 0.06 s, so the 0.1 s below is enough to enter.
    ball->transform()->SetLocalPosition({0, -60, 0});
    Body()->SetVelocity({0, -400});
    Seconds(0.1f);
    ASSERT_EQ(puzzle->State(), PuzzleState::Completed);
    EXPECT_EQ(Body()->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(glm::length(Body()->Velocity()), 0.0f);
    EXPECT_EQ(completes, 0) << "told only once the ball is on the finish";
    const float left = glm::length(ball->transform()->Position() - finish->transform()->Position());
    const float seconds = left / LabyrinthPuzzle::kGlideSpeed;
    // Guards the half-way check: if the ball had stopped almost on the centre, the glide would be
    // over before it could be seen under way.
    ASSERT_GT(seconds, 0.05f);
    Seconds(seconds * 0.5f);
    EXPECT_EQ(completes, 0);
    Seconds(seconds * 0.5f + 0.1f);
    EXPECT_EQ(completes, 1);
    EXPECT_LT(glm::length(ball->transform()->Position() - finish->transform()->Position()), 0.05f);
}

TEST_F(LabyrinthPlay, ARestartBeforeTheLabyrinthIsOpenedKeepsTheBallWaiting) {
    auto* closed = GameObject::Create("Closed");
    closed->SetActive(false);
    // Built at the origin, so finding it at 610 afterwards shows that Restart moved it there.
    auto* body = MakeBody(closed, LabyrinthBall::kColliderName, {0, 0, 0});
    auto* waiting = body->AddComponent<LabyrinthBall>();
    auto* goal = GameObject::Create("Goal", closed->transform());
    auto* trigger = goal->AddComponent<CircleCollider2D>();
    trigger->SetIsTrigger(true);
    auto* other = closed->AddComponent<LabyrinthPuzzle>();
    FieldOf<Ref<LabyrinthBall>>(other, "LabyrinthPuzzle", "_ball").Reset(waiting);
    FieldOf<Ref<LabyrinthFinish>>(other, "LabyrinthPuzzle", "_finish").Reset(goal->AddComponent<LabyrinthFinish>());
    closed->SetActive(true);
    // The objects are active but no activator has started this puzzle, so Restart may place the
    // ball yet must leave it kinematic; a dynamic ball would be free to fall before the labyrinth
    // is opened.
    other->Restart();
    EXPECT_EQ(waiting->Rigidbody()->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(waiting->transform()->LocalPosition(), Vector3(0, 610, 0));
}

TEST_F(LabyrinthPlay, OnlyTheBallEntersTheFinish) {
    // Same size, place and speed as the winning ball, but with another name and no LabyrinthBall
    // component. In 0.2 s it can cover 80 units, from -60 to -140, past the finish at -100.
    auto* pebble = MakeBody(ball->transform()->Parent()->gameObject(), "Pebble", {0, -60, 0});
    pebble->GetComponent<Rigidbody2D>()->SetVelocity({0, -400});
    Seconds(0.2f);
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined);
}

TEST_F(LabyrinthPlay, ABallOutOfTheMazeStartsOverWithTheMazeLevel) {
    maze->transform()->SetLocalEulerAngles({0, 0, 30});
    ball->transform()->SetLocalPosition({1200, 0, 0});
    Body()->SetVelocity({300, 0});
    Seconds(0.1f);
    // The exact comparison relies on zero gravity: the ball is dynamic again once put back and
    // would otherwise have dropped a little.
    EXPECT_EQ(ball->transform()->LocalPosition(), Vector3(0, 610, 0));
    EXPECT_NEAR(maze->transform()->LocalEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(Body()->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_LT(glm::length(Body()->Velocity()), 1.0f) << "and at rest";
    // Once won, the ball may leave: nothing is put back.
    ball->transform()->SetLocalPosition({0, -60, 0});
    Body()->SetVelocity({0, -400});
    Seconds(3.0f);
    ASSERT_EQ(completes, 1);
    // Further out than the 1200 that sent the ball back above, so it is the win that lets it stay.
    ball->transform()->SetLocalPosition({2000, 0, 0});
    Seconds(0.1f);
    EXPECT_EQ(ball->transform()->LocalPosition().x, 2000.0f);
}

TEST_F(LabyrinthPlay, TheLessonShowsTheWayUntilTheBallIsIn) {
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Maze", lessonRoot->transform())->AddComponent<TutorialStepLabyrinthMinigame>();
    step->_puzzleActivator.Reset(act);
    auto* picture = GameObject::Create("Arrow");
    picture->SetActive(false);
    step->HintObject.Reset(picture);
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    EXPECT_TRUE(path->ActiveSelf() && picture->ActiveSelf());
    ball->transform()->SetLocalPosition({0, -60, 0});
    Body()->SetVelocity({0, -400});
    Seconds(3.0f);
    ASSERT_EQ(completes, 1);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialActive());
    EXPECT_FALSE(path->ActiveSelf() || picture->ActiveSelf());
}

TEST_F(LabyrinthPlay, TheLessonFollowsTheBallAlongTheWayAndItsAnglesAreCheckedAgainstTheDots) {
    Physics2D::SetGravity({0.0f, 0.0f});
    // Dots are numbered in child order: 0 at the start, 1 at 300, 2 at the end of the way.
    for (float y : {610.0f, 300.0f, 0.0f}) GameObject::Create("Dot", path->transform())->transform()->SetLocalPosition({0, y, 0});
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Maze", lessonRoot->transform())->AddComponent<TutorialStepLabyrinthMinigame>();
    step->_puzzleActivator.Reset(act);
    step->WayAngles = {-10.0f, 20.0f, 0.0f};
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    EXPECT_EQ(step->ReachedDot(), 0);
    // A dot passed over counts: the ball comes to the last one at once.
    ball->transform()->SetLocalPosition({0, 20, 0});
    Seconds(0.1f);
    EXPECT_EQ(step->ReachedDot(), 2);
    ball->transform()->SetLocalPosition({0, 300, 0});
    Seconds(0.1f);
    EXPECT_EQ(step->ReachedDot(), 2) << "the way never goes back but to the start";
    ball->transform()->SetLocalPosition({0, 600, 0});
    Seconds(0.1f);
    EXPECT_EQ(step->ReachedDot(), 0) << "back at the start, the way begins again";

    std::vector<FieldProblem> problems;
    step->CheckFields(problems);
    EXPECT_TRUE(problems.empty());
    // Two angles are now left for three dots. The problem list is reused, and as the first check
    // added nothing, the single entry comes from this one.
    step->WayAngles.pop_back();
    step->CheckFields(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].key, "TutorialStepLabyrinthMinigame.WayAngles");
}
