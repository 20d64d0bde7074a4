// The effects' behaviour that can go wrong: flip-book order and timing, the line's quads and its
// fallback, the line-plane hit, random fades staying in bounds, the bump's squash and recovery,
// wheel turns from distance, the sway matrix about its anchor, per-character text waves and the
// one-at-a-time particle spawner.
#include "EffectsFixture.h"

#include "app/IconRenderer.h"
#include "app/RegisterTypes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "game/effects/BumpEffect.h"
#include "game/effects/CarWheel.h"
#include "game/effects/ParticleSystemSpawner.h"
#include "game/effects/RandomAlpha.h"
#include "game/effects/SequencePlayer.h"
#include "game/effects/SwayEffect.h"
#include "game/effects/TMPAnim.h"
#include "game/effects/TMPTweenSet.h"
#include "game/utils/Math3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(Vector3 got, Vector3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Transforms p as a point: the fourth component of 1 lets the matrix's translation take part.
Vector3 Apply(const Matrix4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }

}  // namespace

// ---------------------------------------------------------------- SequencePlayer

class SequencePlayerTest : public EffectsFixture {
protected:
    // Which picture the image shows on each frame, as runs of (picture, frames); -1 is the
    // transparent picture.
    std::vector<std::pair<int, int>> Record(bool loop, int frames) {
        auto* go = GameObject::Create("Flipbook");
        go->AddComponent<ui::Image>();
        auto* player = go->AddComponent<SequencePlayer>();
        // Each picture is a sprite of its own, because the recording recognises them by pointer.
        // What they show does not matter.
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Create(Texture::Create(1, 1)));
        player->Sprites = sprites;
        player->Speed = 2.0f;
        player->Loop = loop;
        player->Play();
        _player = player;
        std::vector<std::pair<int, int>> runs;
        for (int f = 0; f < frames; ++f) {
            Frame();
            // Stays -1 when the image shows none of the four, which is how the transparent picture
            // is recorded.
            int shown = -1;
            for (int i = 0; i < 4; ++i)
                if (go->GetComponent<ui::Image>()->GetSprite() == sprites[size_t(i)]) shown = i;
            if (runs.empty() || runs.back().first != shown)
                runs.push_back({shown, 1});
            else
                ++runs.back().second;
        }
        return runs;
    }
    // Set by Record, so a test can ask about the player's state after the recording.
    SequencePlayer* _player = nullptr;
};

// At speed 2 a picture stays for about half a second, some 31 frames. Four runs take about 124 of
// the 200 frames. The last run is checked for its picture only, since its length is just whatever
// remains of the recording.
TEST_F(SequencePlayerTest, FirstPassSkipsPictureZeroAndEndsTransparentWithoutLoop) {
    auto runs = Record(false, 200);
    ASSERT_EQ(runs.size(), 5u);
    const int expected[] = {-1, 1, 2, 3, -1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(runs[i].first, expected[i]) << "run " << i;
        EXPECT_NEAR(runs[i].second, 31, 2) << "run " << i;  // about half a second each at speed 2
    }
    EXPECT_EQ(runs[4].first, -1);
    EXPECT_FALSE(_player->IsPlaying());
}

TEST_F(SequencePlayerTest, LoopingComesRoundToPictureZero) {
    auto runs = Record(true, 31 * 7);
    std::vector<int> order;
    for (auto& r : runs) order.push_back(r.first);
    // Cuts off a further run that may have begun by the last frame. Were there too few runs,
    // resize would fill up with 0, which does not match the 2 expected at the end.
    order.resize(7);
    EXPECT_EQ(order, (std::vector<int>{-1, 1, 2, 3, 0, 1, 2}));
    EXPECT_TRUE(_player->IsPlaying());
}

// Loop is switched on because that is the harder case: a loop over an empty list has no picture to
// come back to, yet the player must still stop.
TEST_F(SequencePlayerTest, NoPicturesStopsInsteadOfReadingPastTheList) {
    auto* go = GameObject::Create("Empty");
    go->AddComponent<ui::Image>();
    auto* player = go->AddComponent<SequencePlayer>();
    player->Loop = true;
    player->Play();
    Seconds(2.0f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Shown(), player->ClearSprite());
}

// ---------------------------------------------------------------- UILineRenderer

TEST_F(EffectsFixture, LineMakesOneSeparateQuadPerSegment) {
    // Three points give two segments, each with its own 4 vertices and 6 indices, hence 8 and 12.
    auto* line = GameObject::Create("Line")->AddComponent<ui::UILineRenderer>();
    line->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    line->LineThikness = 4.0f;
    line->Points = {{0, 0}, {10, 0}, {10, 10}};
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);

    struct Case {
        std::vector<Color> colors;
        Color first, second;
    } cases[] = {
        {{red, green, blue}, green, blue},                      // one per point: segment i takes Colors[i]
        {{red, green}, line->GetColor(), line->GetColor()},     // a count that does not match: the graphic's
        {{}, line->GetColor(), line->GetColor()},
    };
    for (const Case& c : cases) {
        line->Colors = c.colors;
        // A new mesh in each round, so the counts are those of a single call.
        ui::UIMesh mesh;
        line->PopulateMesh(mesh);
        ASSERT_EQ(mesh.vertices.size(), 8u);  // no joins or caps
        ASSERT_EQ(mesh.indices.size(), 12u);
        EXPECT_EQ(mesh.vertices[0].color, c.first);
        // Vertex 4 is the first corner of the second quad, as the quads share no vertices.
        EXPECT_EQ(mesh.vertices[4].color, c.second);
    }
    // Corners: previous - half, previous + half, current + half, current - half, across the segment.
    ui::UIMesh mesh;
    line->PopulateMesh(mesh);
    // Half the thickness is 2, laid across the segment a quarter turn to the left of its
    // direction. The first segment runs along x, so its half is (0, 2). The second runs up from
    // (10, 0), so its half is (-2, 0), and previous - half gives (12, 0).
    const Vector2 first[4] = {{0, -2}, {0, 2}, {10, 2}, {10, -2}};
    const Vector2 second[4] = {{12, 0}, {8, 0}, {8, 10}, {12, 10}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(mesh.vertices[size_t(k)].position.x, first[k].x, 1e-4f);
        EXPECT_NEAR(mesh.vertices[size_t(k)].position.y, first[k].y, 1e-4f);
        EXPECT_NEAR(mesh.vertices[size_t(4 + k)].position.x, second[k].x, 1e-4f);
        EXPECT_NEAR(mesh.vertices[size_t(4 + k)].position.y, second[k].y, 1e-4f);
    }
}

// Fewer than two points make no segment. PopulateMesh then replaces Points itself by the diagonal,
// not just the mesh it builds, so the list given by the caller is lost.
TEST_F(EffectsFixture, LineWithTooFewPointsFallsBackToTheUnitDiagonal) {
    auto* line = GameObject::Create("Line")->AddComponent<ui::UILineRenderer>();
    for (auto points : {std::vector<Vector2>{}, std::vector<Vector2>{{5, 5}}}) {
        line->Points = points;
        ui::UIMesh mesh;
        line->PopulateMesh(mesh);
        EXPECT_EQ(line->Points, (std::vector<Vector2>{{0, 0}, {1, 1}}));
        EXPECT_EQ(mesh.vertices.size(), 4u);
    }
    EXPECT_FALSE(line->RaycastTarget());  // a line must not take the taps of what it connects
}

// The margin is split between the two sides and the points are squeezed into what is left. With
// 0.2 across, x = 0 goes to 0.1 and x = 1 to 0.9. With 0.5 upwards, y runs from 0.25 to 0.75.
TEST_F(EffectsFixture, LineMarginsKeepFractionalPointsAwayFromTheSides) {
    auto* line = GameObject::Create("Line")->AddComponent<ui::UILineRenderer>();
    // Without thickness the corners of the quad fall onto the points, so vertex 0 is the first
    // point and vertex 2 the second.
    line->LineThikness = 0.0f;
    line->UseMargins = true;
    line->Margin = {0.2f, 0.5f};
    line->Points = {{0, 0}, {1, 1}};
    ui::UIMesh mesh;
    line->PopulateMesh(mesh);
    EXPECT_NEAR(mesh.vertices[0].position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[0].position.y, 0.25f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2].position.x, 0.9f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2].position.y, 0.75f, 1e-5f);
}

// ---------------------------------------------------------------- Math3d

TEST(Math3dTest, LinePlaneIntersection) {
    // The line is given by a point and a direction, the plane by its normal and a point on it. In
    // the slanted row (0, 2, 0) + 2 * (2, -1, 0) gives (4, 0, 0). The tilted plane holds the
    // points with y - z = 1, which the z axis meets at z = -1.
    struct Case {
        const char* what;
        Vector3 point, dir, normal, planePoint;
        bool hits;
        Vector3 at;
    } cases[] = {
        {"straight down onto the ground", {1, 5, 2}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, true, {1, 0, 2}},
        {"a direction of length 5 still lands on the plane", {1, 5, 2}, {0, -5, 0}, {0, 1, 0}, {0, 0, 0}, true, {1, 0, 2}},
        {"slanted and unnormalised", {0, 2, 0}, {2, -1, 0}, {0, 1, 0}, {0, 0, 0}, true, {4, 0, 0}},
        {"a line pointing away still meets the plane behind it", {0, 2, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}, true, {0, 0, 0}},
        {"a tilted plane off the origin", {0, 0, -10}, {0, 0, 1}, glm::normalize(Vector3(0, 1, -1)), {0, 1, 0}, true, {0, 0, -1}},
        {"parallel", {0, 2, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, {0, 0, 0}},
        {"no direction", {0, 2, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value that no row expects, so the rows without a hit also prove that the
        // result is set to zero and not left as it was.
        Vector3 hit(7.0f);
        EXPECT_EQ(Utils::Math3d::LinePlaneIntersection(hit, c.point, c.dir, c.normal, c.planePoint), c.hits);
        ExpectNear(hit, c.at);
    }
}

// ---------------------------------------------------------------- RandomAlpha

TEST_F(EffectsFixture, RandomAlphaFadesSmoothlyWithinItsBoundsAndRepeatsWithTheSeed) {
    // Simulates a minute at 60 steps a second and returns the opacity after each step. The time is
    // passed to Step directly, so no engine frames are needed and the same seed sees exactly the
    // same times.
    auto run = [](uint64_t seed) {
        Random::Seed(seed);
        auto* go = GameObject::Create("Glow");
        go->AddComponent<ui::Image>()->SetColor(Color(1, 1, 1, 0.5f));
        auto* fx = go->AddComponent<RandomAlpha>();
        fx->minDuration = 1.0f, fx->maxDuration = 2.0f;
        fx->minAlpha = 0.2f, fx->maxAlpha = 0.8f;
        std::vector<float> samples;
        double lastEnd = fx->EndTime();
        for (int f = 0; f < 60 * 60; ++f) {
            double now = f / 60.0;
            samples.push_back(fx->Step(now));
            // A changed end time is the sign that a new fade has been drawn, and its length and
            // target are checked just then.
            if (fx->EndTime() != lastEnd) {  // a new fade began
                double span = fx->EndTime() - fx->StartTime();
                EXPECT_GE(span, 1.0 - 1e-6);
                EXPECT_LE(span, 2.0 + 1e-6);
                EXPECT_GE(fx->EndAlpha(), 0.2f);
                EXPECT_LE(fx->EndAlpha(), 0.8f);
                lastEnd = fx->EndTime();
            }
        }
        return samples;
    };
    auto a = run(42);
    EXPECT_FLOAT_EQ(a.front(), 0.5f);  // starts from the image's own opacity
    // Never faster than the widest change over the shortest fade.
    const float maxStep = (0.8f - 0.2f) / 1.0f / 60.0f + 1e-4f;
    for (size_t i = 1; i < a.size(); ++i) {
        EXPECT_LE(std::fabs(a[i] - a[i - 1]), maxStep) << "frame " << i;
        if (i > 120) {  // past the first fade from 0.5
            EXPECT_GE(a[i], 0.2f - 1e-5f);
            EXPECT_LE(a[i], 0.8f + 1e-5f);
        }
    }
    // Compared for exact equality: the same seed must repeat every sample, not just come close.
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);
}

// ---------------------------------------------------------------- BumpEffect

TEST_F(EffectsFixture, BumpSquashesAtOnceAndRecoversToTheReferenceScale) {
    auto* go = GameObject::Create("Mushroom");
    auto* bump = go->AddComponent<BumpEffect>();
    // A straight curve makes progress equal to time, so the scales can be worked out by hand.
    bump->_bumpCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // At the start height loses the strength, while width and depth gain strength times slap. The
    // second row goes from (2, 3, 2) to (3, 2.5, 3). With a slap of 0, as in the third, only the
    // height changes.
    struct Case {
        float strength, slap;
        Vector3 ref;
    } cases[] = {{1.0f, 1.0f, {1, 1, 1}}, {0.5f, 2.0f, {2, 3, 2}}, {0.2f, 0.0f, {1, 1, 1}}};
    for (const Case& c : cases) {
        bump->_strength = c.strength, bump->_slapRatio = c.slap, bump->_refScale = c.ref;
        ExpectNear(bump->ScaleAt(0.0f), c.ref + Vector3(c.strength * c.slap, -c.strength, c.strength * c.slap));
        ExpectNear(bump->ScaleAt(1.0f), c.ref);
    }

    bump->_strength = 0.5f, bump->_slapRatio = 1.0f, bump->_refScale = Vector3(1.0f);
    bump->_duration = 0.3f;
    bump->Play();
    // One frame is about 0.056 of the 0.3 seconds, so the height has risen from 0.5 to only about
    // 0.53, well under the limit below.
    Frame();
    Vector3 early = go->transform()->LocalScale();
    EXPECT_LT(early.y, 0.75f);  // squashed on the first frame
    EXPECT_GT(early.x, 1.25f);
    EXPECT_FLOAT_EQ(early.x, early.z);
    bump->Play();  // a second tap restarts from the reference, not from the squashed scale
    Seconds(0.4f);
    ExpectNear(go->transform()->LocalScale(), Vector3(1.0f));

    go->transform()->SetLocalScale(Vector3(2.0f));
    // With this set, Play takes the object's present scale as the reference and stores it in
    // _refScale. The object is at rest here, so that scale is 2 and the bump returns to it.
    bump->useCurrScale = true;
    bump->Play();
    Seconds(0.4f);
    ExpectNear(bump->_refScale, Vector3(2.0f));
    ExpectNear(go->transform()->LocalScale(), Vector3(2.0f));
}

// The curve, strength and duration are left at their defaults. With no curve to follow, the object
// must still end at its normal scale and not stay squashed.
TEST_F(EffectsFixture, BumpWithoutACurveStillRecovers) {
    auto* go = GameObject::Create("Mushroom");
    auto* bump = go->AddComponent<BumpEffect>();
    bump->Play();
    Seconds(0.5f);
    ExpectNear(go->transform()->LocalScale(), Vector3(1.0f));
}

// ---------------------------------------------------------------- CarWheel

TEST_F(EffectsFixture, WheelTurnsByTheDistanceRolled) {
    auto* car = GameObject::Create("Car");
    auto* wheelGo = GameObject::Create("Wheel", car->transform());
    auto* wheel = wheelGo->AddComponent<CarWheel>();
    wheel->Forward = car->transform();
    wheel->WheelRadius = 0.5f;
    // With a radius of 0.5 this is pi, about 3.14.
    const float circumference = 2.0f * Mathf::PI * 0.5f;
    struct Case {
        const char* what;
        Vector3 delta;
        float turn;
    } cases[] = {
        {"a full turn forwards", {0, 0, circumference}, -360.0f},
        {"a quarter backwards", {0, 0, -circumference / 4}, 90.0f},
        {"sideways does not roll", {circumference, 0, 0}, 0.0f},
        {"half of a slanted move counts", {circumference, 0, circumference}, -360.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(wheel->TurnFor(c.delta), c.turn, 1e-3f) << c.what;

    // Driven a quarter circumference forwards over several frames: the top has rolled to the back.
    Frame();
    for (int i = 0; i < 5; ++i) {
        // Five equal steps of 18 degrees each, which must add up to the same quarter turn as a
        // single move.
        car->transform()->SetLocalPosition(Vector3(0, 0, circumference / 4 * float(i + 1) / 5));
        Frame();
    }
    ExpectNear(wheelGo->transform()->Up(), Vector3(0, 0, -1), 1e-3f);
}

// ---------------------------------------------------------------- SwayEffect

TEST_F(EffectsFixture, SwayMatrixTurnsAndScalesAboutTheAnchor) {
    auto* bush = GameObject::Create("Bush");
    // The object is placed away from the world's origin so that a mix-up of world and local
    // positions would show: the anchor is set in the world, while the matrix acts on the object's
    // local points.
    bush->transform()->SetLocalPosition({3, 1, 0});
    auto* anchor = GameObject::Create("Root");
    auto* sway = bush->AddComponent<SwayEffect>();
    sway->_power = {0, 0, 90};

    sway->_effectType = SwayEffect::EffectType::Rotate;
    anchor->transform()->SetLocalPosition({3, 1, 0});  // at the object: about its own origin
    sway->_anchor = anchor->transform();
    // The expected point comes from the engine's own conversion of Euler angles, so this check
    // holds whichever way a positive angle turns.
    ExpectNear(Apply(sway->EffectMatrix(1.0f), {0, 1, 0}), Vector3(glm::mat4_cast(EulerDegrees({0, 0, 90})) * Vector4(0, 1, 0, 1)));
    ExpectNear(Apply(sway->EffectMatrix(1.0f), {0, 0, 0}), {0, 0, 0});

    anchor->transform()->SetLocalPosition({3, 0, 0});  // one below: the anchor's point stays put
    ExpectNear(Apply(sway->EffectMatrix(1.0f), {0, -1, 0}), {0, -1, 0});
    // At half strength the turn is 45 degrees. Whatever its direction, the object's origin must
    // stay at distance 1 from the anchor at (0, -1, 0).
    EXPECT_NEAR(glm::length(Apply(sway->EffectMatrix(0.5f), {0, 0, 0}) - Vector3(0, -1, 0)), 1.0f, 1e-4f);

    sway->_effectType = SwayEffect::EffectType::Scale;
    // The power is added to a scale of 1, so 1 at full strength doubles. The origin lies 1 above
    // the anchor and ends 2 above it, at (0, 1, 0).
    sway->_power = {1, 1, 1};
    ExpectNear(Apply(sway->EffectMatrix(1.0f), {0, -1, 0}), {0, -1, 0});
    ExpectNear(Apply(sway->EffectMatrix(1.0f), {0, 0, 0}), {0, 1, 0});  // twice as far from the anchor

    sway->_effectType = SwayEffect::EffectType::Translate;
    // Moves by power times strength, 0.5 on each axis. The anchor is still set but makes no
    // difference to a translation.
    ExpectNear(Apply(sway->EffectMatrix(0.5f), {1, 2, 3}), {1.5f, 2.5f, 3.5f});
}

TEST_F(EffectsFixture, SwayPlaySetsHeightOnceAndDrivesTheMatrixThroughTheCurve) {
    auto* bush = GameObject::Create("Bush");
    auto* renderer = bush->AddComponent<MeshRenderer>();
    auto* sway = bush->AddComponent<SwayEffect>();
    sway->_renderers = {renderer};
    sway->_effectType = SwayEffect::EffectType::Translate;
    sway->_power = {1, 0, 0};
    sway->_effectHeight = 2.5f;
    sway->_swayDuration = 1.0f;
    // Two keys at 0 and a third at 1 in the middle make a curve that rises and comes back, so the
    // bush ends where it began.
    sway->_swayCurve = AnimationCurve::Linear(0, 0, 1, 0);
    sway->_swayCurve.AddKey(0.5f, 1.0f);
    sway->Play();
    // Read before any frame has run, so the height has to be set by Play itself.
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_BaseHeight"), 2.5f);
    Seconds(0.3f);
    // Column 3 of the matrix holds the translation. At 0.3 seconds a straight rise would stand at
    // 0.6, and the limit leaves room for a rounded curve.
    EXPECT_GT(renderer->PropertyBlock().GetMatrix("_Transform")[3].x, 0.3f);
    Seconds(0.8f);
    ExpectNear(Vector3(renderer->PropertyBlock().GetMatrix("_Transform")[3]), {0, 0, 0});
}

// ---------------------------------------------------------------- TMPAnim

class TMPAnimTest : public EffectsFixture {
protected:
    // The object is kept inactive while it is put together, so TMPAnim is first enabled with
    // automatic play already off and its tween set in place.
    void SetUp() override {
        EffectsFixture::SetUp();
        auto* go = GameObject::Create("Title");
        go->SetActive(false);
        _text = go->AddComponent<ui::Text>();
        // The colour tags are not characters: a, b and c have the indices 0, 1 and 2.
        _text->SetText("a<color=red>b</color>c");
        _anim = go->AddComponent<TMPAnim>();
        _anim->AutoPlayOnEnable = false;
        _set = std::make_shared<TMPTweenSet>();
        _set->Duration = 1.0f;
        _set->CharInterval = 0.5f;
        // Each character rises by 10 and turns by 90 degrees in a straight line, so after half of
        // its second it stands at 5.
        _set->MoveCurve.Y = AnimationCurve::Linear(0, 0, 1, 10);
        _set->RotateCurve = AnimationCurve::Linear(0, 0, 1, 90);
        _anim->TweenSet = _set;
        _anim->OnAnimEnd.AddListener([this] { ++_ends; });
        go->SetActive(true);
    }
    // How far character i has been moved upwards from its place in the text.
    float Y(int i) const { return _text->GetCharacterTransform(i).offset.y; }
    ui::Text* _text = nullptr;
    TMPAnim* _anim = nullptr;
    std::shared_ptr<TMPTweenSet> _set;
    int _ends = 0;
};

// The characters start at 0, 0.5 and 1 second and take 1 second each, so the last one is done
// after 2. At 1 second the first stands at 10, the second at 5, and the end has not been reported.
TEST_F(TMPAnimTest, CharactersStartOneIntervalApartAndEndTogether) {
    _anim->PlayDefaultSet(true);
    Seconds(0.5f);
    EXPECT_NEAR(Y(0), 5.0f, 0.5f);
    EXPECT_NEAR(Y(1), 0.0f, 0.5f);
    EXPECT_NEAR(Y(2), 0.0f, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(Y(0), 10.0f, 0.5f);
    EXPECT_NEAR(Y(1), 5.0f, 0.5f);
    EXPECT_EQ(_ends, 0);
    // 2.1 seconds in all, past the last character. The end is reported once for the whole text and
    // not once per character.
    Seconds(1.1f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Y(i), 10.0f, 1e-4f);
        EXPECT_NEAR(_text->GetCharacterTransform(i).rotation, 90.0f, 1e-3f);
    }
    EXPECT_EQ(_ends, 1);
}

TEST_F(TMPAnimTest, ResetOnStartHidesForOneFrameAndStartsFromRest) {
    _anim->PlayDefaultSet(true);
    Seconds(2.5f);  // every character moved up 10
    _set->ResetOnStart = true;
    _anim->PlayDefaultSet(true);
    // Checked before a frame has run: the reset happens inside the call, so the old end position
    // is never drawn in the new run.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(_text->GetCharacterTransform(i).alpha, 0.0f);
        EXPECT_EQ(Y(i), 0.0f);
    }
    // After two frames the characters are visible again. The first has hardly moved by then and
    // the others are still waiting.
    Frame(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(_text->GetCharacterTransform(i).alpha, 1.0f);
    Seconds(2.5f);
    // A run that started from the old end would arrive at 20.
    EXPECT_NEAR(Y(2), 10.0f, 1e-4f);  // relative to the reset place, not to the old end
}

TEST_F(TMPAnimTest, AutoPlayWaitsForItsDelay) {
    // Enabling is what starts the automatic play, so the object is switched off and on again
    // around the change of the fields.
    _anim->gameObject()->SetActive(false);
    _anim->AutoPlayOnEnable = true;
    _anim->AutoPlayDelay = 0.5f;
    _anim->gameObject()->SetActive(true);
    Seconds(0.4f);
    EXPECT_EQ(Y(0), 0.0f);
    // 0.8 seconds in all, 0.3 of them after the delay, which puts the first character near 3.
    Seconds(0.4f);
    EXPECT_GT(Y(0), 1.0f);
}

// ---------------------------------------------------------------- ParticleSystemSpawner

class SpawnerTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // The types are registered before the prefab is loaded, since its components are made from
        // them.
        app::RegisterAllTypes();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
    }
    void TearDown() override {
        // The asset database is shared by the whole program, so the loaded assets and the root are
        // taken out again before the next test.
        AssetDatabase::Get().Clear();
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        EffectsFixture::TearDown();
    }
};

TEST_F(SpawnerTest, KeepsOneLiveEffectPlacedUnderItself) {
    auto* holder = GameObject::Create("Chimney");
    // A scaled parent shows whether the spawner makes up for it: the effect needs a local scale of
    // 0.5 to have size 1 in the world.
    holder->transform()->SetLocalScale(Vector3(2.0f));
    auto* spawner = holder->AddComponent<ParticleSystemSpawner>();
    spawner->_pSPrefab = AssetDatabase::Get().Load<Prefab>("prefabs/TestSparks");
    ASSERT_TRUE(spawner->_pSPrefab);
    spawner->_position = {0, 1, 0};
    spawner->_rotation = {-90, 0, 0};

    spawner->SpawnPS();
    ParticleSystem* first = spawner->Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->transform()->Parent(), holder->transform());
    ExpectNear(first->transform()->LocalPosition(), {0, 1, 0});
    ExpectNear(first->transform()->LossyScale(), {1, 1, 1});  // _scale is its size in the world
    // A second call while an effect is alive keeps the one that is there.
    spawner->SpawnPS();
    EXPECT_EQ(spawner->Instance(), first);

    spawner->DestroyPS();
    EXPECT_EQ(spawner->Instance(), nullptr);
    spawner->SpawnPS();  // the same frame: a fresh one while the old goes at the frame's end
    ASSERT_NE(spawner->Instance(), nullptr);
    EXPECT_NE(spawner->Instance(), first);
    // Until the frame ends, the old effect and the new one are both children. The count of 1 shows
    // that only the old one went.
    Frame();
    EXPECT_EQ(holder->transform()->ChildCount(), 1);

    spawner->DestroyPS();
    // A disabled spawner makes nothing. The effect is destroyed first, so a null instance cannot
    // be confused with one left over from before.
    spawner->SetEnabled(false);
    spawner->SpawnPS();
    EXPECT_EQ(spawner->Instance(), nullptr);
}

// ---------------------------------------------------------------- item icons

TEST(ItemIconTest, CoverageComesFromTheTwoBackgrounds) {
    // One pixel drawn over black and over white, and the icon pixel worked out from the two.
    // Coverage is 255 - (white - black): for the red edge 255 - (227 - 100) = 128. The colour over
    // black is then divided by that coverage, 100 * 255 / 128, or about 199. With nothing drawn
    // the coverage is 0 and the whole pixel becomes 0.
    struct Case {
        const char* what;
        uint8_t black[4], white[4], icon[4];
    } cases[] = {
        {"solid colour", {200, 80, 60, 255}, {200, 80, 60, 255}, {200, 80, 60, 255}},
        {"nothing drawn", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {"a half-covered white edge", {128, 128, 128, 255}, {255, 255, 255, 255}, {255, 255, 255, 128}},
        {"a half-covered red edge", {100, 0, 0, 255}, {227, 127, 127, 255}, {200, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto icon = app::IconFromBackgrounds(std::vector<uint8_t>(c.black, c.black + 4),
                                             std::vector<uint8_t>(c.white, c.white + 4));
        ASSERT_EQ(icon.size(), 4u);
        // One step of tolerance covers the rounding, as in the red edge, where about 199 is
        // compared with 200.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(icon[size_t(k)], c.icon[k], 1) << "channel " << k;
    }
}
