/*
 * Runs particle emitters in fixed ticks of a quarter second and checks particle counts, motion,
 * submitted billboards and loaded settings. The fixture replaces the submit function with one that
 * collects the billboards in a shared vector, which Frame() empties before each tick. Emitter()
 * gives a silent, motionless emitter, and each test turns on just what it measures, so the
 * expected numbers can be worked out by hand. Changes to settings come before Play(), and results
 * are mostly read after Frame().
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// At namespace scope so that the submit callback can reach it without a capture. Holds the
// billboards of the latest tick.
std::vector<Billboard> g_drawn;

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Runtime::Get().Reset();
        // A fixed seed makes any random choice come out the same in each run.
        Random::Seed(7);
        g_drawn.clear();
        ParticleSystem::SetSubmitFunction([](const ParticleSystem&, const Billboard* b, size_t n) {
            // Appends instead of assigning, because each drawing emitter submits on its own and a
            // frame may have several.
            g_drawn.insert(g_drawn.end(), b, b + n);
        });
    }
    void TearDown() override {
        ParticleSystem::SetSubmitFunction(nullptr);
        Runtime::Get().Reset();
    }
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Cleared inside the loop, so after Frame(4) the vector holds the fourth tick alone
            // and not the sum of four.
            g_drawn.clear();
            Runtime::Get().Tick(0.25f);
        }
    }
    /// A still emitter: no speed, no spread, long lives, not started.
    static ParticleSystem* Emitter(const char* name = "Sparks", Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        // The object stays inactive while the settings are written, so playOnAwake is already off
        // when it wakes up.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ParticleSystemDesc& d = ps->Desc();
        d.playOnAwake = false;
        d.startSpeed = 0.0f;
        // Far longer than the tests run, so particles die only where a test shortens this.
        d.startLifetime = 100.0f;
        d.shape.type = ParticleShapeType::Cone;
        // Without radius and angle the cone shrinks to a line: particles start at the emitter and
        // head along its +z.
        d.shape.radius = 0.0f;
        d.shape.angle = 0.0f;
        go->SetActive(true);
        return ps;
    }
};

}  // namespace

TEST_F(ParticleFixture, RateOverTimeAndMaxParticles) {
    auto* ps = Emitter();
    ps->Desc().rateOverTime = 10.0f;
    ps->Play();
    Frame(4);
    // Four ticks make one second, so a rate of 10 gives 10 particles.
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_EQ(g_drawn.size(), 10u);

    auto* capped = Emitter("Capped");
    capped->Desc().rateOverTime = 1000.0f;
    // The rate asks for 1000 * 0.25 = 250 particles in the first tick, and the limit cuts that to
    // 50.
    capped->Desc().maxParticles = 50;
    capped->Play();
    Frame(2);
    EXPECT_EQ(capped->ParticleCount(), 50);
}

TEST_F(ParticleFixture, ParticlesDieAfterTheirLifetimeAndTheEmitterGoesIdle) {
    auto* ps = Emitter();
    ParticleSystemDesc& d = ps->Desc();
    d.rateOverTime = 10.0f;  // 2, 3, 2, 3 per quarter second
    d.startLifetime = 0.5f;
    d.duration = 1.0f;
    d.loop = false;
    ps->Play();
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        Frame();
        counts.push_back(ps->ParticleCount());
    }
    // Each tick is worth 2.5 particles, and the half is carried over, giving 2, 3, 2, 3. From the
    // third tick on, the group born two ticks earlier dies: 5 - 2 + 2 = 5, then 5 - 3 + 3 = 5.
    // Emission ends after one second, which leaves 3 and then 0.
    EXPECT_EQ(counts, (std::vector<int>{2, 5, 5, 5, 3, 0}));
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ParticleSystem::AwakeCount(), 0u);
}

TEST_F(ParticleFixture, BurstsFireAtTheirTimesEachCycle) {
    auto* ps = Emitter();
    ParticleSystemDesc& d = ps->Desc();
    d.rateOverTime = 0.0f;
    d.duration = 1.0f;
    // The second entry fires twice, 0.25 seconds apart: 7 at 0.5 and 7 more at 0.75.
    d.bursts = {{0.0f, 3, 1, 0.1f}, {0.5f, 7, 2, 0.25f}};
    ps->Play();
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        Frame();
        counts.push_back(ps->ParticleCount());
    }
    // A burst fires in the tick that begins at its time: the one at 0.5 shows in the third count,
    // not the second. That gives 3, 3, 3 + 7 = 10 and 10 + 7 = 17.
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 10, 17, 20}));  // the next cycle starts with 3 more
}

TEST_F(ParticleFixture, SpeedGravityAndSpinMoveParticles) {
    auto* ps = Emitter();
    ParticleSystemDesc& d = ps->Desc();
    d.startSpeed = 2.0f;
    d.gravityModifier = 1.0f;
    d.startRotation = 10.0f;
    d.rotationSpeed = 90.0f;
    d.rateOverTime = 0.0f;
    d.simulationSpace = ParticleSimulationSpace::World;
    ps->Play();
    // With a rate of 0, this is the one particle in the test, so index 0 below is certain to be
    // it.
    ps->Emit(1);
    Frame(2);
    const ParticleSystem::Particle& p = ps->Particles()[0];
    EXPECT_FLOAT_EQ(p.position.z, 1.0f);  // along the emitter's +z at 2 units a second
    // Speed is updated before position. The first tick falls at 9.81 * 0.25 and the second at 9.81
    // * 0.5, each for 0.25 seconds, about -1.84 in all.
    EXPECT_NEAR(p.position.y, -9.81f * (0.25f * 0.25f + 0.5f * 0.25f), 1e-4f);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_FLOAT_EQ(g_drawn[0].rotation, 55.0f) << "a quarter turn a second, for half a second";
}

TEST_F(ParticleFixture, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    auto* local = Emitter("Local");
    auto* world = Emitter("World");
    world->Desc().simulationSpace = ParticleSimulationSpace::World;
    for (auto* ps : {local, world}) {
        ps->Desc().rateOverTime = 0.0f;
        ps->Play();
        ps->Emit(1);
        // The emitter moves after the particle was born at the origin, so the two simulation
        // spaces now disagree about where it belongs.
        ps->transform()->SetPosition({5, 0, 0});
    }
    Frame();
    ASSERT_EQ(g_drawn.size(), 2u);
    // A sum of 5 with a maximum of 5 leaves just 5 and 0, without relying on which emitter draws
    // first.
    EXPECT_FLOAT_EQ(g_drawn[0].position.x + g_drawn[1].position.x, 5.0f);  // one at 5, one at 0
    EXPECT_FLOAT_EQ(std::max(g_drawn[0].position.x, g_drawn[1].position.x), 5.0f);
}

TEST_F(ParticleFixture, SizeAndColourOverLifetime) {
    auto* ps = Emitter();
    ParticleSystemDesc& d = ps->Desc();
    d.rateOverTime = 0.0f;
    d.startLifetime = 1.0f;
    d.startSize = 2.0f;
    d.startColor = Color(1, 0.5f, 1, 1);
    // Keys are pairs of time and value, with time running from 0 at birth to 1 at death.
    d.sizeOverLifetime = {{0, 1}, {1, 0}};
    d.colorOverLifetime.AddColorKey(0, {1, 1, 1});
    d.colorOverLifetime.AddColorKey(1, {0, 0, 0});
    d.colorOverLifetime.AddAlphaKey(0, 1);
    d.colorOverLifetime.AddAlphaKey(1, 0);
    ps->Play();
    ps->Emit(1);
    Frame(2);  // half its life
    ASSERT_EQ(g_drawn.size(), 1u);
    // The curves multiply the starting values. At half life both are 0.5: size 2 * 0.5 = 1, green
    // 0.5 * 0.5 = 0.25 and alpha 1 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(g_drawn[0].size.x, 1.0f);
    EXPECT_FLOAT_EQ(g_drawn[0].color.g, 0.25f);
    EXPECT_FLOAT_EQ(g_drawn[0].color.a, 0.5f);
}

TEST_F(ParticleFixture, IdleEmittersAreNotVisited) {
    std::vector<ParticleSystem*> all;
    for (int i = 0; i < 50; ++i) all.push_back(Emitter());
    Frame();
    EXPECT_EQ(ParticleSystem::AwakeCount(), 0u);
    all[3]->Play();
    // Play() puts the emitter on the awake list at once, without waiting for a tick.
    EXPECT_EQ(ParticleSystem::AwakeCount(), 1u);
    Frame();
    all[3]->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    Frame();
    EXPECT_EQ(ParticleSystem::AwakeCount(), 0u);
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(ParticleFixture, StopLetsParticlesLiveOutAndPlayReachesChildren) {
    auto* parent = Emitter("Bump");
    auto* child = Emitter("Dust", parent->transform());
    // 8 a second makes exactly 2 per tick, with no fraction to carry.
    for (auto* ps : {parent, child}) ps->Desc().rateOverTime = 8.0f;
    parent->Play();  // with children
    Frame();
    EXPECT_EQ(child->ParticleCount(), 2);
    parent->Stop();
    Frame();
    EXPECT_EQ(parent->ParticleCount(), 2);  // no new ones, the old ones live on
    // Stop() on the parent also ends the child's emission. Its particles remain, so it is no
    // longer playing but still alive.
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(child->IsAlive());
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleFixture, SimulateRunsAheadWithoutDrawing) {
    auto* ps = Emitter();
    ps->Desc().rateOverTime = 10.0f;
    ps->Desc().startLifetime = 0.5f;
    ps->Play();
    ps->Simulate(3.0f);  // a warm fountain: about half a second of particles alive
    // About 10 * 0.5 = 5 are alive at any time. The margin of one allows for births and deaths
    // that fall on a step boundary.
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);
    EXPECT_TRUE(g_drawn.empty());
    Frame();
    EXPECT_EQ(g_drawn.size(), size_t(ps->ParticleCount()));
}

TEST_F(ParticleFixture, SettingsFromJson) {
    auto* ps = Emitter();
    std::string error;
    ASSERT_TRUE(ps->LoadDesc(R"({ "rateOverTime": 25, "startLifetime": [1, 2], "maxParticles": 64,
        "shape": { "type": "Sphere", "radius": 0.5 }, "bursts": [ { "time": 0.1, "count": 4 } ],
        "sizeOverLifetime": [[0, 1], [1, 0]], "simulationSpace": "World", "blend": "Additive" })", &error))
        << error;
    const ParticleSystemDesc& d = ps->Desc();
    EXPECT_FLOAT_EQ(d.rateOverTime, 25.0f);
    // A two-element array is read as a range from min to max.
    EXPECT_FLOAT_EQ(d.startLifetime.max, 2.0f);
    EXPECT_EQ(d.shape.type, ParticleShapeType::Sphere);
    EXPECT_EQ(d.bursts.size(), 1u);
    EXPECT_EQ(d.simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(d.blend, ParticleBlend::Additive);
    EXPECT_FALSE(ps->LoadDesc(R"({ "shape": { "type": "Donut" } })", &error));
    // Still the Sphere of the first load, so callers can keep using the old settings after a
    // failed one.
    EXPECT_EQ(ps->Desc().shape.type, ParticleShapeType::Sphere);  // a bad file changes nothing
}

#include "tests/engine/camera/DecodeHelper.h"

TEST_F(ParticleFixture, EmitterReadsItsSceneFields) {
    // The types have to be known before the reader can find "ParticleSystem" and its fields by
    // name.
    particles::RegisterTypes();
    auto* ps = Emitter();
    DecodeHelper reader;
    EXPECT_EQ(reader.Read(ps, "ParticleSystem", R"({ "_desc": { "rateOverTime": 12, "startSize": { "min": 0.1, "max": 0.3 },
        "shape": { "type": "Box", "boxSize": [2, 1, 1] }, "bursts": [ { "time": 0.2, "count": 5 } ],
        "sizeOverLifetime": [[0, 1], [1, 0]], "colorOverLifetime": { "alpha": [[0, 1], [1, 0]] },
        "rotationSpeed": { "min": -180, "max": 180 }, "simulationSpace": "World" } })"),
              "");
    const ParticleSystemDesc& d = ps->Desc();
    EXPECT_FLOAT_EQ(d.rateOverTime, 12.0f);
    // Scene data writes a range as an object with min and max, unlike the array in the test above.
    EXPECT_FLOAT_EQ(d.startSize.max, 0.3f);
    EXPECT_FLOAT_EQ(d.rotationSpeed.min, -180.0f);
    EXPECT_EQ(d.shape.type, ParticleShapeType::Box);
    EXPECT_EQ(d.shape.boxSize, Vector3(2, 1, 1));
    ASSERT_EQ(d.bursts.size(), 1u);
    EXPECT_EQ(d.bursts[0].count, 5);
    EXPECT_FLOAT_EQ(EvaluateKeys(d.sizeOverLifetime, 0.5f, 1.0f), 0.5f);
    // Alpha falls from 1 to 0 in a straight line, so a quarter of the way along it is 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(d.colorOverLifetime.Evaluate(0.25f).a, 0.75f);
}
