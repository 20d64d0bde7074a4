// Cut-scenes: a scene that plays locks the camera rig, shows the bars and films through the
// cinematic camera until its timeline ends; a timeline that never starts is skipped; the back
// key skips a running one; the camera lands on the game camera's pose; the content check names
// each broken designer value.
#include "LevelFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "game/level/CinematicBars.h"
#include "game/level/CinematicCamera.h"
#include "game/level/CinematicGlobalEvent.h"
#include "game/level/CinematicScene.h"
#include "game/level/LevelValidator.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace game;

namespace {

// One second: the placeholder flies from (0, 5, -5) to (2, 1, -2) and a box moves up.
constexpr const char* kTimeline = R"({ "duration": 1,
  "clips": { "fly": { "length": 1, "curves": [
                 { "property": "localPosition", "keys": [[0, 0, 5, -5], [1, 2, 1, -2]] } ] },
             "lift": { "length": 1, "curves": [
                 { "property": "localPosition", "keys": [[0, 0, 0, 0], [1, 0, 3, 0]] } ] } },
  "tracks": [ { "type": "Animation", "target": "Shot", "clips": [ { "start": 0, "clip": "fly" } ] },
              { "type": "Animation", "target": "Box", "clips": [ { "start": 0, "clip": "lift" } ] } ] })";

// A two-state controller driven by one Bool: setting enable leads from Hidden to Shown, clearing
// it leads back. The tests read the parameter through BarsEnabled and not the current state, so
// they see what the cut-scene asked for without waiting for a transition.
constexpr const char* kBars = R"({ "parameters": [ { "name": "enable", "type": "Bool" } ],
  "default": "Hidden", "states": [ { "name": "Hidden" }, { "name": "Shown" } ],
  "transitions": [ { "from": "Hidden", "to": "Shown", "conditions": [ { "param": "enable", "mode": "If" } ] },
                   { "from": "Shown", "to": "Hidden", "conditions": [ { "param": "enable", "mode": "IfNot" } ] } ] })";

// Writes a component's field through the type registry, found by class name and field name. The
// registry gives a bare address that is cast to the type of the argument, so the argument must
// have exactly the field's type: callers wrap a pointer in Ref<PlayableDirector> or Ref<Transform>
// themselves, because nothing is converted here.
void SetField(Component* c, const char* type, const char* field, auto value) {
    const auto* f = meta::Registry::Get().FindClass(type)->FindField(field);
    *static_cast<decltype(value)*>(f->access(c)) = value;
}

}  // namespace

// Builds the rig around one ready cut-scene: the game camera, the cinematic camera, the bars, a
// listener for the global events and a scene with its timeline. Tests may add scenes with
// MakeScene; those share the same cinematic camera, bars and counters, so state left by one scene
// is visible to the next.
class CinematicTest : public LevelFixture {
protected:
    LevelCamera* levelCamera = nullptr;
    Camera* gameCamera = nullptr;
    CinematicCamera* cinematicCamera = nullptr;
    CinematicBars* bars = nullptr;
    CinematicScene* scene = nullptr;
    PlayableDirector* director = nullptr;
    // MakeScene reassigns this, so it is the box of the scene built last.
    GameObject* box = nullptr;
    // played and stopped rise for every scene that MakeScene builds, the global three through the
    // single CinematicGlobalEvent. Tests that build a further scene therefore clear the counters
    // they check before they act.
    int played = 0, stopped = 0, globalPlayed = 0, globalPaused = 0, globalStopped = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        anim::RegisterTypes();
        render::RegisterTypes();
        levelCamera = MakeCamera();
        gameCamera = levelCamera->GetCamera();
        MakeLevel();

        auto* camGo = GameObject::Create("CinematicCamera");
        camGo->AddComponent<Camera>();
        cinematicCamera = camGo->AddComponent<CinematicCamera>();
        cinematicCamera->SetGameCamera(gameCamera);

        auto* barsGo = GameObject::Create("Bars");
        // CinematicBars needs an Animator on its own object, so the Animator goes on first, with
        // its controller already set.
        barsGo->AddComponent<Animator>()->SetController(AnimatorController::FromJson(kBars));
        bars = barsGo->AddComponent<CinematicBars>();

        auto* global = GameObject::Create("Events")->AddComponent<CinematicGlobalEvent>();
        global->OnPlayed.AddListener([this] { ++globalPlayed; });
        global->OnPaused.AddListener([this] { ++globalPaused; });
        global->OnStopped.AddListener([this] { ++globalStopped; });

        scene = MakeScene("Cutscene", kTimeline);
        director = scene->Timeline();
        Frame();  // Start: the scene takes the camera and rewinds its timeline
    }

    // Builds a cut-scene whose children are named Shot and Box, the names the tracks of kTimeline
    // target; another name would leave a track with nothing to move. A null timeline leaves the
    // player without an asset, which is one of the ways a scene fails to start. Playing on awake
    // is off unless asked for, so most tests decide themselves when the scene begins.
    CinematicScene* MakeScene(const std::string& name, const char* timeline, bool playOnAwake = false) {
        auto* go = GameObject::Create(name);
        auto* shot = GameObject::Create("Shot", go->transform());
        box = GameObject::Create("Box", go->transform());
        // Built switched off and woken at the end, the scene before its timeline player: the
        // player's start on awake reaches a scene that listens already.
        go->SetActive(false);
        auto* s = go->AddComponent<CinematicScene>();
        auto* d = go->AddComponent<PlayableDirector>();
        // Set while the object is still switched off, so the value is in place when the player
        // wakes.
        d->SetPlayOnAwake(playOnAwake);
        if (timeline) d->SetTimeline(TimelineAsset::FromJson(timeline));
        SetField(s, "CinematicScene", "_Timeline", Ref<PlayableDirector>(d));
        SetField(s, "CinematicScene", "_SceneCameraTransform", Ref<Transform>(shot->transform()));
        go->SetActive(true);
        // Added after the object wakes, so played and stopped count what happens from here on. The
        // global listeners are hooked up in SetUp and cover the wake as well.
        s->OnPlayed.AddListener([this] { ++played; });
        s->OnStopped.AddListener([this] { ++stopped; });
        return s;
    }

    bool Locked() const { return InputManager::Instance()->IsInputLocked(); }
    // Needs both halves of the switch: with both cameras on, or both off, the cut-scene does not
    // count as filming.
    bool Filming() const { return cinematicCamera->MainCamera()->Enabled() && !gameCamera->Enabled(); }
    bool BarsEnabled() const { return bars->GetComponent<Animator>()->GetBool("enable"); }

    // Counts the lines of the log history that contain the text. The history reaches back before
    // the step under test, so a caller that wants an exact count clears it first.
    int Warnings(const std::string& text) const {
        const auto& h = Log::History();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
};

// Takes one scene through play, pause, restart and natural end, and checks the lock, the bars, the
// two cameras and both sets of events at each stage. The counters are not cleared on the way, so
// the later totals also show that the earlier steps raised nothing extra.
TEST_F(CinematicTest, PlaysBetweenBarsWithTheCameraLockedAndHandsBackAtTheEnd) {
    EXPECT_FALSE(bars->GetComponent<Animator>()->Enabled()) << "the bars' controller waits for the first cut-scene";
    EXPECT_FALSE(cinematicCamera->MainCamera()->Enabled());

    scene->Play();
    EXPECT_EQ(scene->CurrentState(), CinematicScene::SceneState::IsPlaying);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(bars->GetComponent<Animator>()->Enabled());
    EXPECT_TRUE(BarsEnabled());
    EXPECT_TRUE(Filming());
    EXPECT_EQ(cinematicCamera->CurrentScene(), scene);
    EXPECT_EQ(CinematicScene::Running(), scene);
    // The finger neither orbits nor zooms the game camera.
    Touch(TouchPhase::Began, centre);
    // The same drag of (50, 20) is repeated after the cut-scene, where it must give a non-zero
    // axis. That second half shows that the zero here comes from the lock and not from a gesture
    // too small to register.
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(50, 20));
    Input::Update();
    EXPECT_EQ(CameraInput::GetAxis("X"), 0.0f);
    Touch(TouchPhase::Ended, centre + Vector2(50, 20));
    // Read before the pinch and compared afterwards, so the check does not depend on the rig's
    // starting zoom. Three frames pass in between, which gives a zoom applied over several frames
    // time to show.
    const float zoom = InputManager::Instance()->ZoomValue();
    Input::InjectPinch(1.5f);
    Frame(3);
    EXPECT_FLOAT_EQ(InputManager::Instance()->ZoomValue(), zoom);

    scene->Play();
    EXPECT_EQ(played, 1) << "Play while playing does nothing";
    EXPECT_EQ(globalPlayed, 1);

    // Well inside the one-second timeline, so the pause catches it under way.
    Seconds(0.4f);
    scene->Pause();
    EXPECT_EQ(scene->CurrentState(), CinematicScene::SceneState::IsPaused);
    EXPECT_EQ(globalPaused, 1);
    EXPECT_TRUE(Locked()) << "a paused cut-scene keeps the lock";
    EXPECT_TRUE(BarsEnabled());
    // Compared for exact equality after 0.3 seconds: a paused timeline must not advance at all,
    // not even by one frame.
    const double pausedAt = director->Time();
    Seconds(0.3f);
    EXPECT_DOUBLE_EQ(director->Time(), pausedAt);

    scene->Play();
    EXPECT_EQ(scene->CurrentState(), CinematicScene::SceneState::IsPlaying);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0) << "Play on a paused scene starts it over";

    // The restart put the time back to 0, so 1.2 seconds pass the one-second end with some frames
    // to spare. Had the scene resumed from the pause it would have ended as well, which is why the
    // time is checked right after Play.
    Seconds(1.2f);
    EXPECT_EQ(scene->CurrentState(), CinematicScene::SceneState::IsStopped);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(BarsEnabled());
    EXPECT_TRUE(gameCamera->Enabled());
    EXPECT_FALSE(cinematicCamera->MainCamera()->Enabled());
    EXPECT_EQ(cinematicCamera->CurrentScene(), nullptr);
    EXPECT_EQ(CinematicScene::Running(), nullptr);
    // The total is still 1, so neither the pause nor the restart from it raised OnStopped.
    EXPECT_EQ(stopped, 1) << "the end of the timeline raises the scene's OnStopped too";
    Touch(TouchPhase::Began, centre);
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(50, 20));
    Input::Update();
    EXPECT_NE(CameraInput::GetAxis("X"), 0.0f) << "the finger orbits again";
    Touch(TouchPhase::Ended, centre + Vector2(50, 20));
    EXPECT_EQ(globalStopped, 1);
    scene->Stop();
    EXPECT_EQ(stopped, 1) << "Stop on a stopped scene does nothing";
}

// Each way a timeline can fail to report its start: Play and the camera's SetCurrentScene
// would ask each other to play for ever. Each ends at once with one line, nothing locked, and
// the scene's OnStopped so that the level goes on.
TEST_F(CinematicTest, ATimelineThatNeverStartsIsSkippedOnce) {
    // make is a function and not a finished scene, so each scene is built when its turn comes and
    // the second does not exist while the first is being tested.
    struct Case {
        const char* what;
        std::function<CinematicScene*()> make;
    };
    const Case cases[] = {
        {"no timeline asset", [this] { return MakeScene("Empty", nullptr); }},
        {"director switched off",
         [this] {
             auto* s = MakeScene("Off", kTimeline);
             s->Timeline()->SetEnabled(false);
             return s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CinematicScene* s = c.make();
        Frame();
        // Cleared after the frame that starts the new scene, so that the counts below belong to
        // the two attempts alone.
        stopped = 0;
        Log::ClearHistory();
        // Enters the loop of requests from either side: first through the scene's Play, then
        // through the camera's SetCurrentScene. Two ways with one line and one OnStopped each give
        // the totals of 2 below.
        for (int way = 0; way < 2; ++way) {
            if (way == 0) s->Play();
            else cinematicCamera->SetCurrentScene(s);
            EXPECT_EQ(s->CurrentState(), CinematicScene::SceneState::IsStopped);
            EXPECT_EQ(cinematicCamera->CurrentScene(), nullptr);
            EXPECT_FALSE(Locked());
            // This holds because no cut-scene has run in this test yet: the first one that does
            // run switches the Animator on.
            EXPECT_FALSE(bars->GetComponent<Animator>()->Enabled()) << "the bars never moved";
            EXPECT_TRUE(gameCamera->Enabled());
        }
        EXPECT_EQ(Warnings("did not start, the cut-scene is skipped"), 2) << "one line per attempt";
        EXPECT_EQ(stopped, 2);
    }
}

TEST_F(CinematicTest, BackPressSkipsToTheEndAndDoesNothingElse) {
    scene->Play();
    Seconds(0.3f);
    // Throws away what has been recorded so far, so the next Take shows the effect of the back
    // press alone.
    Take();
    Level::Instance()->OnBackButtonClick();
    EXPECT_EQ(scene->CurrentState(), CinematicScene::SceneState::IsStopped);
    // The lift clip reaches y = 3 at its last key, at one second, and only about 0.3 seconds have
    // played. The value 3 therefore shows that skipping moved the timeline to its end and applied
    // it, instead of leaving the box where it was.
    EXPECT_FLOAT_EQ(box->transform()->LocalPosition().y, 3.0f) << "what the cut-scene moves lands at its end";
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(gameCamera->Enabled());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "the press went to the cut-scene alone";

    Level::Instance()->OnBackButtonClick();
    EXPECT_EQ(Take(), std::vector<std::string>{"open:GameOptions"}) << "the next press is the level's again";
}

// The timeline player's own default starts it on load; the cut-scene still waits for Play.
TEST_F(CinematicTest, ATimelineThatPlaysOnAwakeWaitsForPlay) {
    // Cleared before the scene is built, so that a global event raised while it wakes would be
    // counted too.
    played = stopped = globalPlayed = globalStopped = 0;
    CinematicScene* s = MakeScene("Eager", kTimeline, true);
    Frame();
    EXPECT_EQ(s->CurrentState(), CinematicScene::SceneState::IsStopped);
    EXPECT_FALSE(s->Timeline()->IsPlaying());
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(BarsEnabled());
    // The counters only go up, so a sum of zero means that each of the four is zero.
    EXPECT_EQ(played + stopped + globalPlayed + globalStopped, 0) << "nothing started, nothing ended";
    s->Play();
    EXPECT_EQ(s->CurrentState(), CinematicScene::SceneState::IsPlaying);
    EXPECT_TRUE(Filming());
}

// Leaving the level (or wiring that switches the cut-scene off) mid-way gives everything back
// but is no end: what waits for the end (a rescue's completion) does not run.
TEST_F(CinematicTest, ACutSceneSwitchedOffOrTornDownMidWayIsNoEnd) {
    // Both rounds build a fresh scene, because the one before is switched off or gone.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        CinematicScene* s = MakeScene(destroy ? "Doomed" : "Hidden", kTimeline);
        Frame();
        // Cleared after the scene's first frame and before Play, so a count above zero can only
        // come from the interruption.
        stopped = globalStopped = 0;
        s->Play();
        Seconds(0.2f);
        if (destroy)
            Destroy(s->gameObject());
        else
            s->gameObject()->SetActive(false);
        Frame();
        // No OnStopped, yet the lock, the bars and the cameras below are back: giving things back
        // must not depend on the stop event. Code that restored them from an OnStopped listener
        // would fail here.
        EXPECT_EQ(stopped, 0);
        EXPECT_EQ(globalStopped, 0);
        EXPECT_FALSE(Locked());
        EXPECT_FALSE(BarsEnabled());
        EXPECT_TRUE(gameCamera->Enabled());
        EXPECT_EQ(CinematicScene::Running(), nullptr);
    }
}

// During a cut-scene a tap reaches what the player sees: the ray leaves the camera that draws.
TEST_F(CinematicTest, TapsGoThroughTheCameraThatDraws) {
    int seen = 0, hidden = 0;
    MakeClickable("Seen", {6, 0, 0}, &seen);    // beside the cut-scene's view axis
    MakeClickable("Ahead", {0, 0, 0}, &hidden);  // straight ahead of the game camera
    scene->Play();
    scene->Pause();  // the placeholder stays where it is put, and the camera with it
    // Placeholder and camera get the same pose, so following the one does not move the other. From
    // (6, 0, -6) without rotation, Seen lies 6 units off with the same x and y, on the view axis,
    // while the game camera has Ahead there.
    for (Transform* t : {scene->SceneCameraTransform(), cinematicCamera->transform()}) {
        t->SetPosition({6, 0, -6});
        t->SetRotation(Quaternion(1, 0, 0, 0));
    }
    // Projected through the cinematic camera. If the tap's ray left the game camera instead, this
    // screen point would lead to Ahead and raise hidden.
    const Vector3 p = cinematicCamera->MainCamera()->WorldToScreenPoint({6, 0, 0});
    Tap({p.x, p.y});
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(hidden, 0);
}

// Drives the timeline and Follow by hand in place of whole frames, so the time is exact at each
// check. First the blend is held at 0 to test following alone, then a blend up to 1 tests the
// landing.
TEST_F(CinematicTest, CameraFollowsThePlaceholderAndLandsOnTheGameCamera) {
    // A raised and tilted pose, so that matching it cannot happen by way of default values.
    gameCamera->transform()->SetPosition({0, 6, -9});
    gameCamera->transform()->SetRotation(EulerDegrees({30, 0, 0}));
    // No blend: with a fast rate the camera reaches the placeholder.
    SetField(scene, "CinematicScene", "_BlendToEndPositionFactor", AnimationCurve::Constant(0.0f));
    // The rate decides how quickly the camera closes in on its goal; at 50, twenty steps bring it
    // within a thousandth of a unit.
    SetField(scene, "CinematicScene", "_MovementCameraFactor", AnimationCurve::Constant(50.0f));
    scene->Play();
    EXPECT_EQ(cinematicCamera->transform()->Position(), gameCamera->transform()->Position())
        << "the cut-scene starts where the game camera stands";
    // Half-way through the flight from (0, 5, -5) to (2, 1, -2). Evaluate applies the new time to
    // the placeholder before the camera follows it.
    director->SetTime(0.5);
    director->Evaluate();
    for (int i = 0; i < 20; ++i) cinematicCamera->Follow(kDt);
    const Vector3 shot = scene->SceneCameraTransform()->Position();
    EXPECT_LT(glm::distance(cinematicCamera->transform()->Position(), shot), 1e-3f);

    // A blend curve that reaches 1 at the end puts it exactly on the game camera.
    SetField(scene, "CinematicScene", "_BlendToEndPositionFactor", AnimationCurve::Linear(0, 0, 1, 1));
    // At the end, time 1, the linear curve gives 1, so a single Follow has to land exactly, with
    // no approach over several steps. Any remainder would show as a jump when the game camera
    // takes over.
    director->SetTime(director->Duration());
    cinematicCamera->Follow(kDt);
    EXPECT_EQ(cinematicCamera->transform()->Position(), gameCamera->transform()->Position());
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_LT(1.0f - std::abs(glm::dot(cinematicCamera->transform()->Rotation(), gameCamera->transform()->Rotation())),
              1e-6f);
}

// The content check names the broken designer values of each cut-scene component.
TEST_F(CinematicTest, ContentCheckNamesBrokenDesignerData) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("bq-cinematic-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    AssetDatabase::Get().AddRoot(root.string());
    // components is JSON text placed in the cub's component list. key must match exactly, while
    // message needs only to be part of the issue's text.
    struct Case {
        const char* what;
        const char* components;
        const char* key;
        const char* message;
    };
    // Each case breaks one thing and keeps the rest valid, since exactly one issue is expected.
    // The ids cub and cam exist in the scene text wrapped around them, and the asset t is the
    // timeline file written below. In the third case the CameraBrain sits on the cub itself, which
    // turns a valid placeholder into a drawing camera.
    const Case cases[] = {
        {"scene without a timeline player", R"({"type": "CinematicScene", "_SceneCameraTransform": {"ref": "cub", "component": "Transform"}})",
         "CinematicScene._Timeline", "names no timeline player"},
        {"timeline player without a timeline",
         R"({"type": "PlayableDirector"}, {"type": "CinematicScene", "_Timeline": {"ref": "cub", "component": "PlayableDirector"},
             "_SceneCameraTransform": {"ref": "cub", "component": "Transform"}})",
         "CinematicScene._Timeline", "has no timeline"},
        {"placeholder on the drawing camera",
         R"({"type": "PlayableDirector", "_timeline": {"asset": "t"}}, {"type": "CameraBrain"},
             {"type": "CinematicScene", "_Timeline": {"ref": "cub", "component": "PlayableDirector"},
              "_SceneCameraTransform": {"ref": "cub", "component": "Transform"}})",
         "CinematicScene._SceneCameraTransform", "is a camera that draws the level"},
        {"camera without its game camera", R"({"type": "Camera"}, {"type": "CinematicCamera"})",
         "CinematicCamera._GameCamera", "names no game camera"},
        {"update method out of range",
         R"({"type": "Camera"}, {"type": "CinematicCamera", "_GameCamera": {"ref": "cam", "component": "Camera"}, "_UpdateMethod": 7})",
         "CinematicCamera._UpdateMethod", "7 is not 0"},
        {"bars without an animator", R"({"type": "CinematicBars"})", "CinematicBars", "needs an Animator"},
    };
    std::ofstream(root / "t.json") << kTimeline;
    LevelValidator validator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round overwrites the same scene file. The stream is a temporary, so it is closed
        // at the end of this statement and the validator reads the complete text.
        std::ofstream(root / "scenes" / "Cut.json")
            << R"({"objects": [{"id": "cam", "name": "Cam", "components": [{"type": "Camera"}]},
                  {"id": "room", "name": "Room", "children": [{"id": "cub", "name": "Cub", "components": [)"
            << c.components << "]}]}]}";
        const auto issues = validator.ValidateScene("Cut");
        ASSERT_EQ(issues.size(), 1u) << (issues.empty() ? "" : issues[0].ToString());
        EXPECT_EQ(issues[0].file, "scenes/Cut.json");
        EXPECT_EQ(issues[0].object, "Room/Cub");
        EXPECT_EQ(issues[0].key, c.key);
        EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << issues[0].message;
    }
    // The folder leaves the asset database before its files are deleted, so the database does not
    // keep a root that no longer exists.
    AssetDatabase::Get().RemoveRoot(root.string());
    fs::remove_all(root);
}
