/*
 * Tests the sound manager as it is assembled from content files instead of code. Each test stores
 * player settings, instantiates the manager prefab and runs a frame; two of them then load a scene
 * whose button triggers sounds. Since the audio driver is silent, results are read from source
 * state, voice counts, log lines and the mixer's output.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundManager.h"
#include "game/persistence/PersistenceTypes.h"

using namespace audiotest;
using game::SoundManager;

namespace {

class SoundContentTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::scene::RegisterTypes();
        engine::audio::RegisterTypes();
        engine::ui::RegisterTypes();
        game::persistence::RegisterTypes();
        game::audio::RegisterTypes();
        engine::AssetDatabase::Get().AddRoot(BQ_AUDIO_TEST_CONTENT);
        engine::AssetDatabase::Get().Clear();  // this folder's source template replaces the shipped one
    }
    void TearDown() override {
        // Undone before the base teardown, and the cache is cleared after the root is gone, so
        // later tests in this process do not pick up this folder's template.
        engine::AssetDatabase::Get().RemoveRoot(BQ_AUDIO_TEST_CONTENT);
        engine::AssetDatabase::Get().Clear();
        AudioFixture::TearDown();
    }
};

TEST_F(SoundContentTest, TheManagerPrefabHoldsEverySoundByItsName) {
    // Music is switched on only in this test, which expects the main track to be playing after one
    // frame.
    Settings(true, true, true);
    auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>("audio/SoundManager");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(engine::Instantiate(*prefab));
    SoundManager* m = SoundManager::Instance();
    ASSERT_NE(m, nullptr);
    Frames(1);

    ASSERT_EQ(m->_buttonClickSounds.size(), 3u);
    for (const auto& clip : m->_persistentSounds) {
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->IsValid()) << clip->Name();
        // A clip's path must follow from its name: one called "main" has to come from
        // "audio/main".
        EXPECT_EQ("audio/" + clip->Name(), clip->Path());
    }
    for (const char* piece : {"main", "Level-0", "Level-9", "success", "failure"})
        EXPECT_TRUE(m->FindSound(piece)) << piece;
    EXPECT_EQ(m->MusicAudioSource()->Clip(), m->FindSound("main"));
    EXPECT_TRUE(m->MusicAudioSource()->IsPlaying());
    // Both sources come from the designers' template, under the manager.
    for (engine::AudioSource* source : {m->MusicAudioSource(), m->SoundAudioSource()})
        EXPECT_EQ(source->transform()->Parent(), m->transform());
    EXPECT_EQ(m->MusicAudioSource()->gameObject()->Name(), "Music");
    EXPECT_TRUE(m->MusicAudioSource()->Loop());
    EXPECT_FALSE(m->SoundAudioSource()->Loop());
    EXPECT_FLOAT_EQ(m->SoundAudioSource()->Volume(), 0.8f);  // this test's template
    // Living in this scene lets the manager outlast scene loads, which the other tests rely on
    // when they call LoadScene after creating it.
    EXPECT_EQ(m->gameObject()->scene(), engine::Runtime::Get().DontDestroyOnLoadScene());
}

TEST_F(SoundContentTest, SceneEventsReachTheManagerThroughTheProxy) {
    // RecordingDevice reports no haptics by default; the haptics log line checked at the end needs
    // them on.
    device->haptics = true;
    Settings(true, false, true);
    auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>("audio/SoundManager");
    ASSERT_TRUE(prefab && engine::Instantiate(*prefab));
    Frames(1);
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadScene("SoundEvents", &error)) << error;
    Frames(1);

    engine::GameObject* button = engine::GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    auto* speaker = engine::GameObject::Find("Speaker")->GetComponent<engine::AudioSource>();
    // Taken just before the press, so voices already active are not counted. No frame runs between
    // the press and the check, so all four new voices must start within Press() itself.
    const size_t idle = engine::AudioSystem::ActiveVoiceCount();
    button->GetComponent<engine::ui::Button>()->Press();
    // success, the speaker, pickup and the click variant
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), idle + 4);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(LogCount("<color=yellow>Sound: Click</color>"), 1);
    EXPECT_EQ(LogCount("<color=magenta>Haptics: Success</color>"), 1);
}

TEST_F(SoundContentTest, AMissingSoundIsNamedOnceAndPlaysSilence) {
    Settings(true, false, true);
    auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>("audio/SoundManager");
    ASSERT_TRUE(prefab && engine::Instantiate(*prefab));
    Frames(1);
    std::string error;
    // A sound that cannot be found must not make the scene itself fail to load.
    ASSERT_TRUE(engine::SceneManager::LoadScene("MissingSound", &error)) << error;
    auto* button = engine::GameObject::Find("Button")->GetComponent<engine::ui::Button>();
    button->Press();
    // The second press shows that the missing clip is reported once in total, not once per press.
    button->Press();
    Frames(2);
    EXPECT_EQ(LogCount("cannot load 'audio/no_such_sound'"), 1);
    // With music off, the main track cannot hide a stray sound. MixedLevel renders 64 frames and
    // returns the last left sample, at index 63 * 2 = 126.
    EXPECT_FLOAT_EQ(MixedLevel(), 0.0f);
    EXPECT_EQ(LogCount("<color=yellow>Sound: Click</color>"), 2);  // the touch is still felt
}

}  // namespace
