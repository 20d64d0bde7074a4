// The light box: the bounce rule (flat and curved faces, the back and edges, locked mirrors), the
// cycle guard, and the live box of its test level: no win while a mirror is held, and a mirror
// held when the box is closed is let go.
#include "PuzzleFixture.h"

#include "app/RegisterTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/lensbox/LensBoxPuzzle.h"

#include <cmath>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Checks how a light ray bounces off mirrors, first through bare functions and then in a loaded
// level. ReflectOffFace is fed a table of faces, rays and expected directions, and TraceLensBoxRay
// runs on lambdas in place of a scene. The LensBoxPlay cases load a level, open its box and drag
// mirrors with simulated touches to the places given by the hints, then read the puzzle's state. A
// win there needs both mirrors in place and no finger holding one.
TEST(LensBoxRule, BouncesOffTheFaceOnlyAndCurvedFacesBendTheNormal) {
    const float h = std::sqrt(0.5f);
    MirrorFace flat;
    flat.normal = {-h, -h};  // facing down-left, as a mirror turned 135 degrees
    struct Case {
        const char* what;
        MirrorFace face;
        Vector2 ray, hitNormal;
        bool reflects;
        Vector2 out;
    };
    MirrorFace locked = flat;
    locked.locked = true;
    MirrorFace curved;  // face up, circle centre 500 below the origin, hit 500 to the right
    curved.normal = {0.0f, 1.0f};
    curved.curve = 0.5f;
    curved.centre = {0.0f, -500.0f};
    const Vector2 radial = glm::normalize(Vector2(500.0f, 500.0f));
    // The normal moves half way from the face's (0, 1) towards the radius (0.707, 0.707), giving
    // about (0.354, 0.854), and is not scaled back to unit length. With it, a ray going straight
    // down leaves along about (0.604, 0.457).
    const Vector2 bent = Vector2(0.0f, 1.0f) + (radial - Vector2(0.0f, 1.0f)) * 0.5f;
    const Vector2 down{0.0f, -1.0f};
    // The first row worked through: the ray (1, 0) and the normal (-0.707, -0.707) have a dot
    // product of -0.707, so d - 2(d.n)n gives (1, 0) + (-1, -1) = (0, -1). In the refused rows (1,
    // 1) is the value expected in out, so out is checked there too.
    const Case cases[] = {
        {"the face sends a ray going right downwards", flat, {1, 0}, {-h, -h}, true, {0, -1}},
        {"the back stops it", flat, {-1, 0}, {h, h}, false, {1, 1}},
        {"an edge stops it", flat, {1, 0}, {-h, h}, false, {1, 1}},
        {"a locked mirror stops it", locked, {1, 0}, {-h, -h}, false, {1, 1}},
        {"half way towards the circle's radius", curved, down, {0, 1}, true, down - 2.0f * glm::dot(bent, down) * bent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vector2 out;
        const Vector2 hitPoint = c.face.curve > 0.0f ? Vector2(500.0f, 0.0f) : Vector2(0.0f);
        EXPECT_EQ(ReflectOffFace(c.face, c.ray, hitPoint, c.hitNormal, out), c.reflects);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f);
        EXPECT_NEAR(out.y, c.out.y, 1e-4f);
    }
}

TEST(LensBoxRule, TwoFacingMirrorsTripTheCycleGuardAfterAHundredBounces) {
    LensBoxMirror* mirror = reinterpret_cast<LensBoxMirror*>(0x1);  // never read: the fakes answer
    LensBoxPath path;
    TraceLensBoxRay(
        {0, 0}, {1, 0}, Color(1.0f),
        [&](Vector2 o, Vector2 d) {
            LensBoxHit hit;
            hit.hit = true;
            // Rightward rays end at x = 100 and leftward ones at x = 0, so the ray runs back and
            // forth between two walls and only the guard can end it.
            hit.point = {d.x > 0 ? 100.0f : 0.0f, o.y};
            hit.normal = -d;
            hit.mirror = mirror;
            return hit;
        },
        [](LensBoxMirror*, Vector2 d, const LensBoxHit&, Vector2& r) {
            r = -d;
            return true;
        },
        [](LensBoxMirror*, Color c) { return c; }, path);
    EXPECT_TRUE(path.cycled);
    EXPECT_EQ(path.points.size(), 1u + LensBoxPath::kMaxReflections) << "drawn up to the 100th bounce, no end point";
    EXPECT_EQ(path.target, nullptr);
}

class LensBoxPlay : public PuzzleFixture {
protected:
    LensBoxPuzzle* box = nullptr;
    LensBoxMirror* a = nullptr;
    LensBoxMirror* b = nullptr;
    PuzzleActivator* activator = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        // Types are registered and both content roots added before LoadScene, which needs them to
        // find the level and build its components.
        app::RegisterAllTypes();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().AddRoot(BQ_CONTENT_ROOT);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("LensBoxTestLevel", &error)) << error;
        level = game::Level::Instance();
        level->Play();
        activator = GameObject::Find("LensBoxActivator")->GetComponent<PuzzleActivator>();
        level->StartPuzzle(activator);
        Seconds(1.0f);
        box = GameObject::Find("PuzzlesCanvas/LensBoxPuzzle")->GetComponent<LensBoxPuzzle>();
        a = box->Mirrors()[0].Get();
        b = box->Mirrors()[1].Get();
    }
    void TearDown() override {
        // The asset database is shared by the whole process, so the roots added in SetUp are taken
        // out again here.
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().RemoveRoot(BQ_CONTENT_ROOT);
        AssetDatabase::Get().Clear();
        PuzzleFixture::TearDown();
    }
    /// A finger on the mirror's grip, moved so that the mirror's centre goes to world x; held.
    Vector2 Hold(LensBoxMirror* m, float toX) {
        Vector2 grip{0.0f};
        for (Transform* child : m->transform()->Children())
            if (child->gameObject()->Name() == "Grip") grip = {child->Position().x, child->Position().y};
        Touch(TouchPhase::Began, grip);
        // The finger moves by the distance the centre has to travel, not to toX itself, which
        // keeps the grip's offset. With the centre at 100, the grip at 140 and toX at 250, the
        // finger goes to 290.
        const Vector2 to = grip + Vector2(toX - m->transform()->Position().x, 0.0f);
        Touch(TouchPhase::Moved, to);
        Touch(TouchPhase::Stationary, to);
        return to;
    }
    static void Release(Vector2 at) { Touch(TouchPhase::Ended, at); }
    /// World x of a hint's place (the authored solution).
    float HintX(int n) const {
        return box->gameObject()->GetComponentInChildren<PuzzleHintManager>(true)->GetHint(n)->transform()->Position().x;
    }
};

TEST_F(LensBoxPlay, TheAmberRayWinsOnlyOnceEveryMirrorIsLetGo) {
    EXPECT_NE(box->Ray()->Color(), box->Targets()[0].RayColor) << "the start does not light the lens";
    Release(Hold(a, HintX(0)));
    const Vector2 finger = Hold(b, HintX(1));
    // Thirty steady touches give a win that ignored the finger time to show before the state is
    // read.
    for (int i = 0; i < 30; ++i) Touch(TouchPhase::Stationary, finger);
    EXPECT_NE(box->Ray()->Target(), nullptr) << "the ray ends in the lens while the mirror is held";
    EXPECT_EQ(box->Ray()->Color(), box->Targets()[0].RayColor) << "tinted by the amber mirror";
    EXPECT_EQ(box->State(), PuzzleState::Undefined) << "no win while a mirror is held";
    Release(finger);
    Frame(2);
    EXPECT_EQ(box->State(), PuzzleState::Completed);
    EXPECT_TRUE(box->Targets()[0].Complete);
    EXPECT_TRUE(a->Locked() == false && b->Locked()) << "only the mirror of the won colour locks";
    Seconds(1.5f);
    EXPECT_EQ(completes, 0) << "the test level's own activator hears it, not the fixture's";
    EXPECT_TRUE(activator->IsFinished());
}

TEST_F(LensBoxPlay, AMirrorHeldWhenTheBoxClosesIsLetGo) {
    const Vector2 finger = Hold(b, HintX(1));
    ASSERT_TRUE(b->IsAnimating());
    level->StopActivePuzzle();
    Touch(TouchPhase::Stationary, finger);
    EXPECT_FALSE(b->IsAnimating()) << "a drag cut by closing would block every later win";
    Release(finger);
    level->StartPuzzle(activator);
    Seconds(1.0f);
    // Only the other mirror is moved after reopening, so the win below also shows that b stayed
    // where the interrupted drag had left it.
    Release(Hold(a, HintX(0)));
    Frame(2);
    EXPECT_EQ(box->State(), PuzzleState::Completed);
}
