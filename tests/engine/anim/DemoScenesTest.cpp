// The demo scenes under tests/content load through the scene loader and move as they should.
#include "AnimFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/camera/CameraBrain.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Registers the types of five modules and adds the content root before a test loads its scene. The
// root and the submit function are shared by the whole process, so TearDown takes both back before
// the base class cleans up.
class DemoScenes : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        scene::RegisterTypes();
        anim::RegisterTypes();
        camera::RegisterTypes();
        particles::RegisterTypes();
        render::RegisterTypes();
        AssetDatabase::Get().AddRoot("tests/content");
        // Particles are simulated but drawn nowhere: the submit function ignores the billboards it
        // is given.
        ParticleSystem::SetSubmitFunction([](const ParticleSystem&, const Billboard*, size_t) {});
    }
    void TearDown() override {
        ParticleSystem::SetSubmitFunction(nullptr);
        AssetDatabase::Get().RemoveRoot("tests/content");
        AnimFixture::TearDown();
    }
    void Load(const char* name) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene(name, &error)) << error;
    }
    // Runs 20 frames per second of 0.05 s each, so 1.5 s is 30 frames. The cast drops a fraction
    // of a frame, so pass multiples of 0.05.
    static void Seconds(float s) { Frame(int(s * 20.0f), 0.05f); }
};

}  // namespace

TEST_F(DemoScenes, CameraTourBlendsToTheCloseShotAndBack) {
    Load("DemoCamera");
    auto* brain = GameObject::Find("Main Camera")->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    Seconds(1.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera()->Description(), "Orbit");
    // The camera moves along its orbit, so its distance from the origin is checked and not a fixed
    // point.
    EXPECT_NEAR(glm::length(brain->transform()->Position()), 12.0f, 1e-3f);
    // This reaches 2.5 s, which is 0.5 s into the blend; the close shot is already the active
    // camera.
    Seconds(1.5f);  // the shot began at 2 s: blending in (0.75 s)
    EXPECT_EQ(brain->ActiveVirtualCamera()->Description(), "Close");
    // At 3.5 s the blend, over since 2.75 s, no longer mixes the lenses, so the field of view is
    // exactly the close shot's 40.
    Seconds(1.0f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->Output().lens.fieldOfView, 40.0f);
    Seconds(1.0f);  // the shot ended at 4 s
    EXPECT_EQ(brain->ActiveVirtualCamera()->Description(), "Orbit");
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(DemoScenes, PropsDoorAndCutsceneMove) {
    Load("DemoAnim");
    auto* bobber = GameObject::Find("Bobber");
    auto* door = GameObject::Find("Door")->GetComponent<Animator>();
    auto* lamp = GameObject::Find("Cutscene/Lamp");
    ASSERT_TRUE(bobber && door && lamp);
    std::vector<std::string> doorStates;
    // Added after loading but before the first frame, so the entry into Closed is caught too.
    door->OnStateEntered.Add([&doorStates](int, const std::string& s) { doorStates.push_back(s); });
    Seconds(1.5f);
    EXPECT_GT(bobber->transform()->LocalPosition().y, 0.1f);
    EXPECT_TRUE(lamp->ActiveSelf());
    Seconds(2.0f);  // 3.5 s: the door swings on exit times alone
    EXPECT_EQ(doorStates, (std::vector<std::string>{"Closed", "Opening", "Open", "Closing"}));
    EXPECT_GT(GameObject::Find("Cutscene/Lift")->transform()->LocalPosition().y, 1.9f);
}

TEST_F(DemoScenes, EmittersFillAndBurst) {
    Load("DemoParticles");
    Seconds(1.0f);
    for (const char* name : {"Fountain", "Sparks", "Smoke"}) {
        auto* ps = GameObject::Find(name)->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << name;
        EXPECT_GT(ps->ParticleCount(), 0) << name;
    }
    // The fountain points up: its particles rise before they fall
    auto* fountain = GameObject::Find("Fountain")->GetComponent<ParticleSystem>();
    // Starting from 0 means that only particles above that height can raise the result.
    float top = 0.0f;
    for (int i = 0; i < fountain->ParticleCount(); ++i) top = std::max(top, fountain->Particles()[i].position.y);
    EXPECT_GT(top, 1.0f);
}
