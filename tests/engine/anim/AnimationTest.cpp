/*
 * Follows animation from JSON text to moving objects. Curves are evaluated directly at first;
 * after that the usual path is to parse a clip, add it to an Animation, play it, step some
 * quarter-second frames and read back the pose, the events or the playing state. Other tests cover
 * rejected clips, copying a player, disabling it, and curves read from component fields. The clips
 * are short and mostly linear, so expected values can be worked out from the frame count.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/scene/Instantiate.h"

#include <vector>

using namespace engine;

namespace {

// Builds a one-second clip that moves x from 0 to 1, so x equals the clip's time in seconds. The
// extra text is pasted in right after the curves array and must therefore begin with a comma. A
// parse failure is reported here, and the caller still receives null.
std::shared_ptr<AnimationClip> SlideClip(const char* wrap, const char* extra = "") {
    std::string text = std::string(R"({ "name": "slide", "wrap": ")") + wrap + R"(", "length": 1,
        "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 1]] } ] )" + extra + "}";
    std::string error;
    auto clip = AnimationClip::FromJson(text, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

}  // namespace

TEST(AnimationCurve, InterpolationModes) {
    struct Case {
        CurveInterpolation interp;
        float at;
        float expected;
    };
    // All rows use the keys (0, 0), (1, 2) and (2, 4). Ease at 0.25 gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625 of the rise of 2, which is 0.3125. Step holds the old value until the
    // next key's exact time. Times outside the keys hold the first or last value.
    const Case cases[] = {
        {CurveInterpolation::Linear, 0.5f, 1.0f},  {CurveInterpolation::Linear, 1.5f, 3.0f},
        {CurveInterpolation::Step, 0.99f, 0.0f},   {CurveInterpolation::Step, 1.0f, 2.0f},
        {CurveInterpolation::Ease, 0.25f, 0.3125f}, {CurveInterpolation::Ease, 1.5f, 3.0f},
        {CurveInterpolation::Smooth, 1.0f, 2.0f},  {CurveInterpolation::Linear, -1.0f, 0.0f},
        {CurveInterpolation::Linear, 9.0f, 4.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve(c.interp);
        curve.AddKey(0, 0);
        curve.AddKey(1, 2);
        curve.AddKey(2, 4);
        EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-5f) << int(c.interp) << " at " << c.at;
    }
    // Smooth keeps the slope through a straight run of keys
    AnimationCurve smooth(CurveInterpolation::Smooth);
    smooth.AddKey(0, 0);
    smooth.AddKey(1, 1);
    smooth.AddKey(2, 2);
    smooth.AddKey(3, 3);
    EXPECT_NEAR(smooth.Evaluate(1.5f), 1.5f, 1e-5f);
}

// One wrap mode with the poses it must produce; the length of x also sets how many frames the test
// runs, and ends counts the end reports within them.
struct WrapCase {
    const char* wrap;
    std::vector<float> x;  // after each quarter-second frame
    bool playingAtEnd;
    int ends;
};

class ClipWrapModes : public AnimFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ClipWrapModes, PoseAndEndReportsFollowTheWrapMode) {
    const WrapCase& c = GetParam();
    auto* go = GameObject::Create("Slider");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(SlideClip(c.wrap));
    int ends = 0;
    anim->OnClipEnd.Add([&ends](const std::string& name) {
        EXPECT_EQ(name, "slide");
        ++ends;
    });
    ASSERT_TRUE(anim->Play("slide"));
    // The first frame already moves the clip, so x[0] is the pose at 0.25 s rather than the
    // starting pose.
    for (size_t i = 0; i < c.x.size(); ++i) {
        Frame();
        EXPECT_NEAR(X(go), c.x[i], 1e-5f) << c.wrap << " frame " << i;
    }
    EXPECT_EQ(anim->IsPlaying(), c.playingAtEnd);
    EXPECT_EQ(ends, c.ends);
}

// At 1.0 Loop is already back at 0, so eight frames give two ends. PingPong reports an end at each
// turn, at 1.0 and again at 0.0. Once and ClampForever show the same poses and report one end
// each; only ClampForever still counts as playing. The wrap name becomes part of the test's name,
// so it must be unique and a plain word.
INSTANTIATE_TEST_SUITE_P(
    Anim, ClipWrapModes,
    ::testing::Values(WrapCase{"Once", {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}, false, 1},
                      WrapCase{"Loop", {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f}, true, 2},
                      WrapCase{"PingPong", {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}, true, 2},
                      WrapCase{"ClampForever", {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}, true, 1}),
    [](const auto& info) { return std::string(info.param.wrap); });

TEST_F(AnimFixture, EventsFireInOrderIncludingTimeZeroAndEachLoop) {
    auto* go = GameObject::Create("Hand");
    auto* anim = go->AddComponent<Animation>();
    // The events are deliberately out of time order in the JSON; they must still fire by time.
    anim->AddClip(SlideClip("Loop", R"(, "events": [ { "time": 0.5, "name": "mid" }, { "time": 0, "name": "start" },
                                                     { "time": 1, "name": "last" } ])"));
    // Events and ends go into one list, so their order relative to each other is checked too.
    std::vector<std::string> seen;
    anim->OnClipEvent.Add([&seen](const std::string& e) { seen.push_back(e); });
    anim->OnClipEnd.Add([&seen](const std::string&) { seen.push_back("END"); });
    anim->Play("slide");
    Frame(6);  // 1.5 s
    // "start" fires in the first frame and "mid" at 0.5. At 1.0 a single frame gives "last", the
    // end report and the next loop's "start", in that order. The second "mid" follows at 1.5.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "mid", "last", "END", "start", "mid"}));
}

TEST_F(AnimFixture, PlayByNameAndSample) {
    auto* go = GameObject::Create("Window");
    auto* panel = GameObject::Create("Panel", go->transform());
    auto* anim = go->AddComponent<Animation>();
    // Each key is a time followed by one value per channel: three for localScale, a single flag
    // for active. The path is relative to the object holding the Animation.
    auto clip = AnimationClip::FromJson(R"({ "name": "open", "length": 0.5, "curves": [
        { "path": "Panel", "property": "localScale", "keys": [[0, 0.5, 0.5, 1], [0.5, 1, 1, 1]] },
        { "path": "Panel", "property": "active", "keys": [[0, true], [0.5, false]] } ] })");
    ASSERT_TRUE(clip);
    anim->AddClip(clip);

    EXPECT_FALSE(anim->Play("close"));  // no such clip: nothing changes
    EXPECT_FALSE(anim->IsPlaying());
    ASSERT_TRUE(anim->Play("open"));
    // Sample applies the pose at the current time without a tick, so the panel has its starting
    // scale of 0.5 before any frame runs.
    anim->Sample();  // the first frame shows at once
    EXPECT_EQ(panel->transform()->LocalScale(), Vector3(0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(anim->IsPlaying("open"));
    // Two frames make 0.5 s, the full length. The final keys are applied and the player stops,
    // because a clip that names no wrap mode does not repeat.
    Frame(2);
    EXPECT_EQ(panel->transform()->LocalScale(), Vector3(1.0f));
    EXPECT_FALSE(panel->ActiveSelf());  // active flags are stepped
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimFixture, RegisteredPropertiesAndChannels) {
    // Static storage lets the lambdas below reach the array without capturing it, and keeps it
    // valid for as long as the registration lasts.
    static float probe[4];
    AnimatedProperties::Register({"Probe.tint", 4,
                                  [](GameObject*, const float* v) { std::copy(v, v + 4, probe); },
                                  [](GameObject*, float* v) {
                                      std::copy(probe, probe + 4, v);
                                      return true;
                                  }});
    // The clip drives only the fourth channel. Starting all four at 1 shows whether writing that
    // one disturbs the others.
    std::fill(probe, probe + 4, 1.0f);
    auto clip = AnimationClip::FromJson(R"({ "name": "fade", "curves": [
        { "property": "Probe.tint.a", "keys": [[0, 1], [1, 0]] },
        { "property": "Missing.thing", "keys": [[0, 1]] } ] })");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->curves.size(), 1u);  // the unknown property is dropped, with a warning
    EXPECT_EQ(LogLinesWith("Missing.thing"), 1);
    // No length is given in the JSON, so it comes from the last key, at time 1.
    EXPECT_FLOAT_EQ(clip->length, 1.0f);

    auto* go = GameObject::Create("Glow");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("fade");
    Frame(2);
    // Half a second into a one-second fade from 1 to 0.
    EXPECT_FLOAT_EQ(probe[3], 0.5f);
    EXPECT_FLOAT_EQ(probe[0], 1.0f);  // other channels untouched
}

TEST(AnimationClipFile, BrokenClipsAreRejectedWithAReason) {
    const char* bad[] = {
        "not json",
        R"({ "curves": [ { "property": "localPosition", "keys": [[0, 1, 2]] } ] })",         // 2 values for 3
        R"({ "curves": [ { "property": "localPosition.x", "keys": [[1, 0], [0, 1]] } ] })",  // out of order
        R"({ "curves": [ { "property": "localPosition.x" } ] })",                            // no keys
    };
    for (const char* text : bad) {
        // Fresh for each text, so a reason left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(AnimationClip::FromJson(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Both loads must return null, but only the first may write a log line. The fixture's reset of
// warnings and history is what makes the count of one dependable.
TEST_F(AnimFixture, MissingClipFileIsLoggedOnce) {
    EXPECT_EQ(AnimationClip::Load("anim/no_such_clip"), nullptr);
    EXPECT_EQ(AnimationClip::Load("anim/no_such_clip"), nullptr);
    EXPECT_EQ(LogLinesWith("no_such_clip"), 1);
}

TEST_F(AnimFixture, CopiesKeepEveryClip) {
    anim::RegisterTypes();
    auto* templ = GameObject::Create("Window");
    auto* anim = templ->AddComponent<Animation>();
    anim->AddClip(SlideClip("Once"));
    // A clip without curves is valid as long as it has a length.
    anim->AddClip(AnimationClip::FromJson(R"({ "name": "close", "length": 1 })"));
    auto* copy = Instantiate(*templ)->GetComponent<Animation>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClipCount(), 2);
    // Playing the second clip by name on the copy shows that its clips came across usable, beyond
    // the matching count.
    EXPECT_TRUE(copy->Play("close"));
}

TEST_F(AnimFixture, DisabledPlayerStopsAndReplaysOnEnable) {
    auto* go = GameObject::Create("Blink");
    auto* anim = go->AddComponent<Animation>();
    // SetClip makes this the default clip, the one that Play without a name starts and that
    // enabling the object starts again.
    anim->SetClip(SlideClip("Loop"));
    anim->Play();
    Frame(2);
    go->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    Frame(2);
    EXPECT_FLOAT_EQ(X(go), 0.5f);  // no updates while inactive
    go->SetActive(true);           // plays the default clip again from the start
    Frame();
    // One frame after enabling, x is 0.25. Had the old time been kept, it would be 0.75.
    EXPECT_FLOAT_EQ(X(go), 0.25f);
}

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

TEST_F(AnimFixture, WindowClipsFadeGroupsAndTintGraphics) {
    auto* window = GameObject::CreateUI("Window");
    auto* group = window->AddComponent<ui::CanvasGroup>();
    auto* icon = GameObject::CreateUI("Icon", window->transform());
    auto* image = icon->AddComponent<ui::Image>();
    auto* anim = window->AddComponent<Animation>();
    // Curves without a path act on the window itself, while "Icon" names its child. The Image is
    // tinted through the property name "Graphic.color", with ".g" choosing a single channel.
    auto clip = AnimationClip::FromJson(R"({ "name": "open", "length": 1, "curves": [
        { "property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]] },
        { "path": "Icon", "property": "Graphic.color.g", "keys": [[0, 1], [1, 0]] },
        { "property": "anchoredPosition", "keys": [[0, 0, -100], [1, 0, 0]] } ] })");
    ASSERT_TRUE(clip);
    // An unknown property would be dropped from the clip, so three curves mean that all the names
    // were recognised.
    ASSERT_EQ(clip->curves.size(), 3u);
    anim->AddClip(clip);
    anim->Play("open");
    // Halfway through the clip: alpha is 0.5, green has dropped from 1 to 0.5, red is untouched,
    // and y has gone from -100 to -50.
    Frame(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(window->transform())->AnchoredPosition().y, -50.0f);
}

#include "engine/anim/PlayableDirector.h"
#include "engine/meta/Reflect.h"
#include "tests/engine/camera/DecodeHelper.h"

namespace {
// A component with nothing but a curve, used to read one from JSON through the type registry.
class CurveProbe : public Component {
public:
    AnimationCurve bump;
};
}  // namespace

TEST_F(AnimFixture, DesignerCurvesReadFromSceneFields) {
    anim::RegisterTypes();
    // The JSON key is the registered name "_bumpCurve", not the member's name, and the class must
    // be registered before the reader looks it up.
    meta::Class<CurveProbe>("CurveProbe").Base<Component>().Field("_bumpCurve", &CurveProbe::bump);
    auto* probe = GameObject::Create("Bump")->AddComponent<CurveProbe>();
    DecodeHelper reader;
    EXPECT_EQ(reader.Read(probe, "CurveProbe", R"({ "_bumpCurve": { "keys": [[0, 1], [0.5, 1.3], [1, 1]] } })"), "");
    EXPECT_EQ(probe->bump.interpolation, CurveInterpolation::Smooth);  // the default for designer curves
    EXPECT_FLOAT_EQ(probe->bump.Evaluate(0.5f), 1.3f);
    // The time 0.45 is 0.9 of the way to the peak. A straight line gives 1 + 0.3 * 0.9 = 1.27; an
    // eased rise that levels off at the peak covers about 0.972 of the way, or 1.29.
    EXPECT_GT(probe->bump.Evaluate(0.45f), 1.28f);  // flat at the peak: above the straight line (1.27)
    EXPECT_FLOAT_EQ(probe->bump.Evaluate(2.0f), 1.0f);
    DecodeHelper stepped;
    EXPECT_EQ(stepped.Read(probe, "CurveProbe", R"({ "_bumpCurve": { "keys": [[0, 0], [1, 5]], "interpolation": "Step" } })"), "");
    // The second read replaced both the keys and the interpolation on the same probe: Step holds 0
    // until the key at 1, where the earlier keys would have given a value of at least 1.
    EXPECT_FLOAT_EQ(probe->bump.Evaluate(0.9f), 0.0f);
}
