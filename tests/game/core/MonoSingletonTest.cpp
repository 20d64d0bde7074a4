/*
 * Exercises the singleton base through a small test type that counts its Init calls, and through
 * the game's controller. The tests follow one instance from registration to removal: a rival is
 * refused, a destroyed instance makes room for the next, and a flag decides whether the object
 * outlives its scene. SetUp resets the runtime, since the registered instance is shared by the
 * whole process.
 */
#include "game/core/GameController.h"
#include "game/core/MonoSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace audio_test {
// Lives in its own namespace, which keeps it a different type from the game's class of the same
// name. The counter is static, so it adds up over instances and SetUp has to zero it.
class SoundManager : public game::MonoSingleton<SoundManager> {
public:
    static inline int inits = 0;

protected:
    void Init() override { ++inits; }
};
}  // namespace audio_test

using audio_test::SoundManager;
using engine::GameObject;
using engine::Log;
using engine::Runtime;

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Log::SetEcho(false);
        Log::ClearHistory();
        SoundManager::inits = 0;
    }
    void TearDown() override {
        // Resets while echo is still off, so lines logged during the teardown stay out of the test
        // output.
        Runtime::Get().Reset();
        Log::SetEcho(true);
    }
    static void Frame() { Runtime::Get().Tick(1.0f / 60.0f); }
};

TEST_F(MonoSingletonTest, SecondInstanceIsRefusedAndItsObjectRemoved) {
    auto* first = GameObject::Create("Audio")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), first);
    GameObject* second = GameObject::Create("Audio (copy)");
    // Turns false once the object is destroyed, which a raw pointer couldn't show.
    engine::Ref<GameObject> secondRef(second);
    second->AddComponent<SoundManager>();
    EXPECT_TRUE(Log::Contains("Singleton has already instance for the object: SoundManager"));
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(SoundManager::inits, 1);  // the newcomer never ran Init
    // The refused object is still there when AddComponent returns; its removal takes effect with
    // the next frame.
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SoundManager::Instance(), first);
}

TEST_F(MonoSingletonTest, DestroyedInstanceCountsAsAbsentAndTheNextRegistersCleanly) {
    Runtime& rt = Runtime::Get();
    engine::Scene* level = rt.CreateScene("Level1");
    rt.SetActiveScene(level);
    GameObject::Create("Audio")->AddComponent<SoundManager>();
    EXPECT_TRUE(SoundManager::HasInstance());

    // The instance lives in this scene and never asked to persist, so it goes with the scene.
    rt.UnloadScene(level);
    EXPECT_FALSE(SoundManager::HasInstance());
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    rt.SetActiveScene(rt.CreateScene("Level2"));
    Log::ClearHistory();
    auto* next = GameObject::Create("Audio")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), next);
    EXPECT_FALSE(Log::Contains("Singleton has already instance"));
    // One Init for each of the two accepted instances.
    EXPECT_EQ(SoundManager::inits, 2);
}

TEST_F(MonoSingletonTest, CreateInstanceMakesANamedObjectOrReturnsTheLiveOne) {
    SoundManager* made = SoundManager::CreateInstance(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->Name(), "SoundManager");
    EXPECT_TRUE(made->dontDestroyOnLoad);
    EXPECT_EQ(made->gameObject()->scene(), Runtime::Get().DontDestroyOnLoadScene());
    EXPECT_EQ(SoundManager::inits, 1);

    // Changed by hand so that the next call would reveal itself if it wrote the flag again on the
    // existing instance.
    made->dontDestroyOnLoad = false;
    EXPECT_EQ(SoundManager::CreateInstance(true), made);
    EXPECT_FALSE(made->dontDestroyOnLoad);  // untouched
    EXPECT_EQ(SoundManager::inits, 1);

    // Removed at once, so the next call finds no live instance and has to make a new one, this
    // time in the active scene.
    engine::DestroyImmediate(made->gameObject());
    SoundManager* local = SoundManager::CreateInstance(false);
    EXPECT_NE(local->gameObject()->scene(), Runtime::Get().DontDestroyOnLoadScene());
}

TEST_F(MonoSingletonTest, SceneInstanceWithTheFlagSurvivesSceneLoads) {
    Runtime& rt = Runtime::Get();
    engine::Scene* start = rt.CreateScene("Start");
    rt.SetActiveScene(start);
    // As the scene loader does: fields are set before the object wakes.
    rt.BeginLifecycleBatch();
    auto* controller = GameObject::Create("GameController")->AddComponent<game::GameController>();
    // The flag is read when the object wakes. Inside the batch waking is held back, so setting it
    // here is still in time.
    controller->dontDestroyOnLoad = true;
    rt.EndLifecycleBatch();
    EXPECT_TRUE(controller->IsMainMenuNotLoadedYet);
    // A fresh controller starts with true, so finding false after the unload proves that the same
    // instance survived.
    controller->IsMainMenuNotLoadedYet = false;

    rt.UnloadScene(start);
    ASSERT_TRUE(game::GameController::HasInstance());
    EXPECT_FALSE(game::GameController::Instance()->IsMainMenuNotLoadedYet);
}
