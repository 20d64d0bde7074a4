/*
 * Checks how camera axes turn input into values, and how an orbital rig and a brain turn those
 * values into a pose. Input comes from a provider lambda installed per test, so a test sets the
 * numbers an axis reads by name. The axis tests call Update directly, while the rig tests go
 * through Runtime frames and read the result from the brain's transform or from the rig. The last
 * test fills the same components from JSON instead of setters.
 */
#include "CameraFixture.h"

#include <cmath>
#include <map>
#include <string>

using namespace engine;

namespace {

// One row of the range table. Value starts at `start`, receives `input` for `frames` updates, and
// must end at `expected`.
struct AxisCase {
    const char* name;
    float min, max;
    bool wrap;
    bool invert;
    float start;
    float input;  // per frame, InputValueGain with gain 1
    int frames;
    float expected;
};

// The provider installed by the test refers to the current parameter, so it is removed after each
// row, even when an expectation failed.
class AxisLimits : public ::testing::TestWithParam<AxisCase> {
protected:
    void TearDown() override { CameraInput::ResetAxisProvider(); }
};

}  // namespace

TEST_P(AxisLimits, ValueStaysInRange) {
    const AxisCase& c = GetParam();
    // Answers for the name "X" alone, so a row would fail if the axis asked for any other name.
    CameraInput::SetAxisProvider([&c](std::string_view name) { return name == "X" ? c.input : 0.0f; });
    CameraAxis axis;
    axis.MinValue = c.min;
    axis.MaxValue = c.max;
    axis.Wrap = c.wrap;
    axis.InvertInput = c.invert;
    axis.Value = c.start;
    axis.Mode = CameraAxis::SpeedMode::InputValueGain;
    axis.MaxSpeed = 1.0f;
    axis.InputAxisName = "X";
    // In InputValueGain mode the input is added per update and not multiplied by the time step: 20
    // with inverted input 4 goes to 16, then 12, although each step is a sixtieth of a second.
    for (int i = 0; i < c.frames; ++i) axis.Update(1.0f / 60.0f);
    EXPECT_NEAR(axis.Value, c.expected, 1e-3f);
}

// Clamped rows overshoot on purpose: 70 + 5 * 4 would be 90 and stops at 80, and 40 + 3 * 3 would
// be 49 and stops at 45. Wrapped rows come back in at the other end: 170 + 4 * 5 is 190, less 360
// is -170, and -175 - 10 is -185, plus 360 is 175.
INSTANTIATE_TEST_SUITE_P(
    Camera, AxisLimits,
    ::testing::Values(AxisCase{"ClampAtMax", -10, 80, false, false, 70, 4, 5, 80},
                      AxisCase{"ClampAtMin", -10, 80, false, false, 0, -4, 5, -10},
                      AxisCase{"InvertedInputGoesDown", -10, 80, false, true, 20, 4, 2, 12},
                      AxisCase{"WrapPastMax", -180, 180, true, false, 170, 5, 4, -170},
                      AxisCase{"WrapPastMin", -180, 180, true, false, -175, -10, 1, 175},
                      AxisCase{"HorizontalClampWhenNotWrapping", -45, 45, false, false, 40, 3, 3, 45}),
    [](const auto& info) { return std::string(info.param.name); });

// Speed climbs by 60 / 0.5 = 120 units per second each second, so a step of 0.25 adds 30. The
// value moves with the speed reached in that step: 30 * 0.25 = 7.5, then 60 * 0.25 = 15.
TEST(CameraAxisSpeed, MaxSpeedModeRampsUpAndStopsAtALimit) {
    CameraInput::SetAxisProvider([](std::string_view) { return 1.0f; });
    CameraAxis axis;
    axis.MinValue = 0;
    axis.MaxValue = 100;
    axis.MaxSpeed = 60;   // units per second at full input
    axis.AccelTime = 0.5f;
    axis.InputAxisName = "X";
    axis.Update(0.25f);  // half way up the ramp
    EXPECT_FLOAT_EQ(axis.CurrentSpeed, 30.0f);
    axis.Update(0.25f);
    EXPECT_FLOAT_EQ(axis.CurrentSpeed, 60.0f);
    EXPECT_FLOAT_EQ(axis.Value, 7.5f + 15.0f);
    // Twenty more steps of 15 would pass 100 many times over. Speed must fall to zero at the limit
    // even though the input is still held at 1.
    for (int i = 0; i < 20; ++i) axis.Update(0.25f);
    EXPECT_FLOAT_EQ(axis.Value, 100.0f);
    EXPECT_FLOAT_EQ(axis.CurrentSpeed, 0.0f);
    // No fixture does the cleanup here, so the provider is reset by hand.
    CameraInput::ResetAxisProvider();
}

TEST_F(CameraFixture, OrbitRigCirclesItsTargetFromTheProvidersAxes) {
    // The transparent comparator lets find take the string_view directly, without building a
    // std::string. The lambda refers to this map, so changing an entry changes the input of the
    // next frame.
    std::map<std::string, float, std::less<>> axes{{"X", 0.0f}, {"Y", 0.0f}};
    CameraInput::SetAxisProvider([&axes](std::string_view name) {
        auto it = axes.find(name);
        return it == axes.end() ? 0.0f : it->second;
    });
    auto* target = GameObject::Create("Island");
    target->transform()->SetPosition({0, 1, 0});
    auto* rig = GameObject::Create("Orbit")->AddComponent<OrbitalCamera>();
    rig->SetTarget(target->transform());
    rig->SetRadius(10);
    rig->HorizontalAxis().InputAxisName = "X";
    rig->HorizontalAxis().Mode = CameraAxis::SpeedMode::InputValueGain;
    rig->HorizontalAxis().MaxSpeed = 1.0f;
    rig->VerticalAxis().InputAxisName = "Y";
    rig->VerticalAxis().Mode = CameraAxis::SpeedMode::InputValueGain;
    rig->VerticalAxis().MaxSpeed = 1.0f;
    rig->VerticalAxis().InvertInput = true;
    rig->VerticalAxis().Value = 0.0f;
    auto* brain = Brain();
    // With both axes at 0 the rig sits at radius 10 behind the target on z: (0, 1, 0) plus (0, 0,
    // -10).
    Frame();
    EXPECT_NEAR(glm::distance(brain->transform()->Position(), Vector3(0, 1, -10)), 0.0f, 1e-4f);

    axes["X"] = 90.0f;  // a quarter turn in one frame
    Frame();
    // Gain mode adds the input again every frame, so it goes back to zero to keep the heading at
    // 90 degrees.
    axes["X"] = 0.0f;
    EXPECT_NEAR(glm::distance(brain->transform()->Position(), Vector3(-10, 1, 0)), 0.0f, 1e-3f);
    // Still looking at the target
    EXPECT_NEAR(glm::dot(brain->transform()->Forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);

    axes["Y"] = -500.0f;  // inverted: pushes the camera up, clamped at the limit
    Frame();
    EXPECT_FLOAT_EQ(rig->VerticalAxis().Value, rig->VerticalAxis().MaxValue);
    // The target stands at height 1, so a larger y means the camera rose above it.
    EXPECT_GT(brain->transform()->Position().y, 1.0f);
}

TEST_F(CameraFixture, OrbitZoomAndLensStayWithinLimits) {
    auto* rig = GameObject::Create("Orbit")->AddComponent<OrbitalCamera>();
    rig->SetRadiusLimits(2, 12);
    rig->SetRadius(50);
    EXPECT_FLOAT_EQ(rig->Radius(), 12.0f);
    rig->SetRadius(0.5f);
    EXPECT_FLOAT_EQ(rig->Radius(), 2.0f);

    // SetLensValue follows the lens mode: it sets the field of view on a perspective lens and the
    // size on an orthographic one.
    rig->SetLensValue(35.0f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 35.0f);
    LensSettings ortho;
    ortho.orthographic = true;
    rig->SetLens(ortho);
    rig->SetLensValue(7.0f);
    EXPECT_FLOAT_EQ(rig->OrthographicSize(), 7.0f);
    EXPECT_FLOAT_EQ(rig->LensValue(), 7.0f);
}

// The provider counts a read of any axis. Idle has priority 1 against 10 for Live, so the brain
// shows Live and Idle must not ask for input. Had it done so, the constant 1 would have moved its
// axis in three frames.
TEST_F(CameraFixture, RigsOnlyReadInputWhileTheBrainShowsThem) {
    int reads = 0;
    CameraInput::SetAxisProvider([&reads](std::string_view) {
        ++reads;
        return 1.0f;
    });
    auto* target = GameObject::Create("T");
    auto* idle = GameObject::Create("Idle")->AddComponent<OrbitalCamera>();
    idle->SetTarget(target->transform());
    idle->HorizontalAxis().InputAxisName = "X";
    idle->SetPriority(1);
    Cam("Live", 10, {});
    Brain();
    Frame(3);
    EXPECT_EQ(reads, 0);
    EXPECT_FLOAT_EQ(idle->HorizontalAxis().Value, 0.0f);
}

#include "tests/engine/camera/DecodeHelper.h"

TEST_F(CameraFixture, RigsAndBrainsReadTheirSceneFields) {
    // Must come before Read, which looks the class up by name in the registry and returns an error
    // if it is not there.
    camera::RegisterTypes();
    auto* rig = GameObject::Create("Orbit")->AddComponent<OrbitalCamera>();
    DecodeHelper reader;
    EXPECT_EQ(reader.Read(rig, "OrbitalCamera", R"({ "_priority": 1000, "_radius": 6, "_minRadius": 2,
        "_lens": { "fieldOfView": 40 },
        "_horizontal": { "Value": 30, "Wrap": false, "MinValue": -60, "MaxValue": 60, "InputAxisName": "X" },
        "_vertical": { "Mode": "InputValueGain", "InvertInput": true, "InputAxisName": "Y" } })"),
              "");
    EXPECT_EQ(rig->Priority(), 1000);
    EXPECT_FLOAT_EQ(rig->Radius(), 6.0f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 40.0f);
    EXPECT_FALSE(rig->HorizontalAxis().Wrap);
    EXPECT_FLOAT_EQ(rig->HorizontalAxis().MaxValue, 60.0f);
    EXPECT_EQ(rig->VerticalAxis().Mode, CameraAxis::SpeedMode::InputValueGain);
    EXPECT_TRUE(rig->VerticalAxis().InvertInput);

    auto* brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    // A second reader is needed because DecodeHelper keeps its first error and its deferred
    // callbacks between reads.
    DecodeHelper brainReader;
    EXPECT_EQ(brainReader.Read(brain, "CameraBrain", R"({ "_defaultBlend": { "style": "Linear", "duration": 0.5 },
        "_customBlends": [ { "from": "*", "to": "Focus", "blend": { "style": "Cut" } } ] })"),
              "");
    EXPECT_EQ(brain->DefaultBlend().style, CameraBlendStyle::Linear);
    ASSERT_EQ(brain->CustomBlends().size(), 1u);
    EXPECT_TRUE(brain->CustomBlends()[0].blend.IsCut());
}
