/*
 * Runs a SoundManager through simulated frames and judges it by the state of its audio sources,
 * the level of the mixed output, the number of active voices and the lines it logs. Tests start
 * the manager with chosen switches, change the scene or the settings, and let a set stretch of
 * time pass before checking again. The waits are picked to land in the middle of a fade or just
 * past its end, so they depend on the manager's timings: 1.5 seconds to fade in, half a second to
 * fade out. The clips have a steady level, which lets a mixed level be worked out by multiplying
 * and adding.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioMuffler.h"
#include "game/level/Clickable.h"
#include "game/level/LevelHooks.h"
#include "game/audio/ClickSound.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundManagerProxy.h"
#include "game/startup/StartupTypes.h"

using namespace audiotest;
using engine::AudioSource;
using engine::Runtime;
using game::SoundManager;

namespace {

// The clips stand in the fixture because their names matter: scenes and named sounds find them by
// name, so renaming one breaks tests that never mention the clip itself.
class SoundManagerTest : public AudioFixture {
protected:
    /// The manager with two music pieces and an effect, started (menu music fading in).
    SoundManager* StartManager(bool sound = true, bool music = true) {
        // The settings are made before the manager's first frame so that it starts with these
        // switches already in force. The test of a settings manager that arrives later skips this
        // helper for that reason.
        settings = Settings(sound, music, true);
        SoundManager* m = SoundManager::CreateInstance(true);
        // The lists are filled between creation and the first frame, since that frame starts the
        // menu music and has to find "main" among them.
        m->_persistentSounds = {menu, level7, level2, tap};
        m->_buttonClickSounds = {click};
        Frames(1);
        return m;
    }
    // Makes a scene of this name the active one. Callers look at the music source straight
    // afterwards, without running a frame, so the manager has to answer the change at once.
    static void EnterScene(const char* name) {
        Runtime& rt = Runtime::Get();
        rt.SetActiveScene(rt.CreateScene(name));
    }

    // The arguments are name, length in seconds and steady level. The pieces last 30 seconds, so
    // none reaches its end during a test, and their level differs from the 0.5 of the effects.
    std::shared_ptr<engine::AudioClip> menu = Level("main", 30.0f, 0.25f);
    std::shared_ptr<engine::AudioClip> level7 = Level("Level-7", 30.0f, 0.25f);
    std::shared_ptr<engine::AudioClip> level2 = Level("Level-2", 30.0f, 0.25f);
    std::shared_ptr<engine::AudioClip> tap = Level("tap", 2.0f, 0.5f);
    std::shared_ptr<engine::AudioClip> click = Level("button_click_1", 0.2f, 0.5f);
    // Null until StartManager or the test itself makes the settings manager.
    game::SettingsManager* settings = nullptr;
};

TEST_F(SoundManagerTest, MenuMusicFadesInAndALevelCrossFadesOnANewSource) {
    SoundManager* m = StartManager();
    AudioSource* first = m->MusicAudioSource();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Clip(), menu);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(first->Loop());
    EXPECT_EQ(LogCount("PlayMusic: main"), 1);
    Seconds(0.75f);
    EXPECT_NEAR(first->Volume(), 0.5f, 0.03f);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(first->Volume(), 1.0f);

    EnterScene("Level7");
    AudioSource* second = m->MusicAudioSource();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Clip(), level7);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_LT(second->Volume(), 0.05f);
    // The old source is destroyed when its fade ends, so a plain pointer could not be tested
    // afterwards. The Ref turns false once the object is gone.
    engine::Ref<AudioSource> old(first);

    Seconds(0.75f);
    ASSERT_TRUE(old);
    EXPECT_NEAR(old->Volume(), 0.5f, 0.03f);
    EXPECT_NEAR(second->Volume(), 0.5f, 0.03f);
    // Both pieces are heard mid-fade: the music group carries half of each.
    EXPECT_NEAR(MixedLevel(), 0.25f, 0.02f);

    // 0.75 and 0.8 seconds make 1.55, just past the end of the cross-fade.
    Seconds(0.8f);
    EXPECT_FALSE(old);  // silent, so its object went
    EXPECT_FLOAT_EQ(second->Volume(), 1.0f);
    EXPECT_EQ(LogCount("PlayMusic: Level-7"), 1);
}

// Asking for the piece that is already playing starts no cross-fade. The same source jumps back to
// time 0 and fades in again from silence.
TEST_F(SoundManagerTest, ThePiecePlayingRestartsFromItsBeginningOnTheSameSource) {
    SoundManager* m = StartManager();
    EnterScene("Level2");
    Seconds(3.0f);
    AudioSource* music = m->MusicAudioSource();
    ASSERT_EQ(music->Clip(), level2);
    // Shows that the piece was well under way, without which the check for a time under 0.1 after
    // the restart would prove nothing.
    EXPECT_GT(music->Time(), 2.5f);

    EnterScene("Level12");  // also the piece Level-2
    EXPECT_EQ(m->MusicAudioSource(), music);
    EXPECT_LT(music->Time(), 0.1f);
    EXPECT_LT(music->Volume(), 0.05f);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);

    EnterScene("Level7");
    Seconds(0.2f);  // the run ends mid cross-fade: teardown copes with the fading source
}

// Level12 shares a piece with Level2, so the number in a piece's name is not always the scene's.
// The answer is only a name: Level-3 is given although no such clip is in the manager's list.
TEST_F(SoundManagerTest, ScenesNameTheirPiece) {
    SoundManager* m = StartManager();
    const std::pair<const char*, const char*> cases[] = {
        {"Level3", "Level-3"}, {"Level12", "Level-2"}, {"MainMenu", "main"}, {"EmptyScene", "main"}};
    for (auto [scene, piece] : cases) EXPECT_EQ(m->MusicForScene(scene), piece) << scene;
}

TEST_F(SoundManagerTest, AnUnknownPieceKeepsTheMusicGoing) {
    SoundManager* m = StartManager();
    AudioSource* music = m->MusicAudioSource();
    EnterScene("Level9");  // no Level-9 here
    EXPECT_EQ(m->MusicAudioSource(), music);
    EXPECT_EQ(music->Clip(), menu);
    EXPECT_TRUE(music->IsPlaying());
    // The count goes by contained text, so the menu's own line is the first of the two and the
    // line for Level9 the second.
    EXPECT_EQ(LogCount("PlayMusic: "), 2);  // the line shows an empty clip
}

// Follows one source through a full fade-out with its pause, a return, and then a return that
// interrupts the fade-out.
TEST_F(SoundManagerTest, MusicSwitchedOffFadesOutAndPausesAndComesBackFromWhereItWas) {
    SoundManager* m = StartManager();
    Seconds(2.0f);
    AudioSource* music = m->MusicAudioSource();

    settings->SetMusicOn(false);
    EXPECT_FALSE(m->MusicOn());
    EXPECT_EQ(LogCount("Instance_OnMusicChange: False"), 1);
    Seconds(0.25f);
    EXPECT_NEAR(music->Volume(), 0.5f, 0.05f);
    // 0.25 and 0.3 seconds make 0.55, past the half-second fade-out. The pause comes only after
    // the volume has reached 0.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
    EXPECT_TRUE(music->IsPaused());

    settings->SetMusicOn(true);
    EXPECT_TRUE(music->IsPlaying());
    Seconds(1.55f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);

    // Back on within the half second: the fade-out stops and the piece rises from its level.
    settings->SetMusicOn(false);
    Seconds(0.25f);
    const float reached = music->Volume();
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    settings->SetMusicOn(true);
    // The interrupted fade-out had about 0.25 seconds left, so this wait goes beyond the moment
    // when it would have paused the source. A fade-out that was still running would show in the
    // next two checks.
    Seconds(0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused());
    // The rise keeps the pace of a full fade-in, 1 per 1.5 seconds: from 0.5 it gains 0.33 in half
    // a second and stands near 0.83.
    EXPECT_NEAR(music->Volume(), reached + 0.5f / 1.5f, 0.05f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
}

// While nothing is heard there is nothing to cross-fade, so a scene change just swaps the clip on
// the same source. Switching music on then plays the latest piece, level7, not the one the manager
// started with.
TEST_F(SoundManagerTest, WithMusicOffAPieceIsOnlyRememberedUntilMusicComesOn) {
    SoundManager* m = StartManager(true, false);
    AudioSource* music = m->MusicAudioSource();
    EXPECT_EQ(music->Clip(), menu);
    EXPECT_FALSE(music->IsPlaying());
    EnterScene("Level7");
    EXPECT_EQ(m->MusicAudioSource(), music);
    EXPECT_EQ(music->Clip(), level7);
    EXPECT_FALSE(music->IsPlaying());

    settings->SetMusicOn(true);
    EXPECT_TRUE(music->IsPlaying());
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
}

// Without a settings manager both sound and music count as on. One frame after it appears the
// manager has taken over its values, and the music goes through the usual half-second fade-out
// before it pauses.
TEST_F(SoundManagerTest, ASettingsManagerArrivingLaterTakesOver) {
    SoundManager* m = SoundManager::CreateInstance(true);
    m->_persistentSounds = {menu};
    Frames(1);
    EXPECT_TRUE(m->SoundOn());
    EXPECT_TRUE(m->MusicAudioSource()->IsPlaying());

    settings = Settings(false, false, true);
    Frames(1);
    EXPECT_FALSE(m->SoundOn());
    EXPECT_TRUE(m->SoundAudioSource()->Mute());
    Seconds(0.6f);
    EXPECT_TRUE(m->MusicAudioSource()->IsPaused());
    settings->SetSoundOn(true);  // and its changes are followed from then on
    EXPECT_FALSE(m->SoundAudioSource()->Mute());
}

// Two ways of playing behave differently with sound off: named sounds and button clicks take no
// voice at all, while a clip passed directly runs muted and becomes audible if sound returns
// before its end.
TEST_F(SoundManagerTest, SoundOffSilencesEffectsAndSkipsNamedSoundsAndClicks) {
    SoundManager* m = StartManager(false, false);
    EXPECT_FALSE(m->SoundOn());
    EXPECT_TRUE(m->SoundAudioSource()->Mute());

    // Voices are compared with this count instead of 0, so the test does not depend on what the
    // manager itself keeps active.
    const size_t idle = engine::AudioSystem::ActiveVoiceCount();
    m->PlaySound("tap", 0.0f, 1.0f);
    m->PlayButtonClick();
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), idle);

    m->PlaySound(tap, 0.0f, 1.0f);  // plays, but muted
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), idle + 1);
    EXPECT_FLOAT_EQ(MixedLevel(), 0.0f);

    settings->SetSoundOn(true);
    EXPECT_EQ(LogCount("Instance_OnSoundChange: True"), 1);
    EXPECT_NEAR(MixedLevel(), 0.5f, 0.01f);  // the same one-shot, now heard
    settings->SetSoundOn(false);
    MixedLevel(256);                      // the mute glides over one block
    EXPECT_FLOAT_EQ(MixedLevel(), 0.0f);  // and it is silenced at once

    settings->SetSoundOn(true);
    m->PlayButtonClick();
    m->PlaySound("tap", 0.0f, 1.0f);
    // The three are the one-shot from before, still running in its 2 seconds, the click and the
    // new tap.
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), idle + 3);
    // The unknown name is asked for twice but may be logged only once, so a sound requested again
    // and again does not flood the log.
    m->PlaySound("no such sound", 0.0f, 1.0f);
    m->PlaySound("no such sound", 0.0f, 1.0f);
    EXPECT_EQ(LogCount("no sound named 'no such sound'"), 1);
}

// Music is off so that the mixed level comes from the one-shots alone. The short clip at volume
// 0.3 gives 0.5 * 0.3 = 0.15.
TEST_F(SoundManagerTest, DelayAndVolumeOfOneShots) {
    SoundManager* m = StartManager(true, false);
    m->PlaySound(Level("short", 0.1f), 0.0f, 0.3f);
    EXPECT_NEAR(MixedLevel(), 0.15f, 0.01f);
    Seconds(0.2f);
    ASSERT_FLOAT_EQ(MixedLevel(), 0.0f);

    m->PlaySound(tap, 0.5f, 1.0f);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(MixedLevel(), 0.0f);
    Seconds(0.05f);
    EXPECT_NEAR(MixedLevel(), 0.5f, 0.01f);

    // A null clip is ignored everywhere.
    const size_t voices = engine::AudioSystem::ActiveVoiceCount();
    m->PlaySound(SoundManager::ClipPtr(), 0.0f, 1.0f);
    m->PlaySound(SoundManager::ClipPtr(), 0.2f, 1.0f);
    m->PlayMusic(SoundManager::ClipPtr());
    // Longer than the 0.2 second delay, so a delayed null clip would have come due by now. The tap
    // lasts 2 seconds and still holds its voice, which keeps the count steady.
    Seconds(0.3f);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), voices);
}

// The type of the second argument picks the overload: a bool says whether this is a touch sound, a
// float is a delay. Writing 0.0f for false would therefore call something else.
TEST_F(SoundManagerTest, ATouchSoundAlsoVibrates) {
    SoundManager* m = StartManager();
    device->motor = true;
    m->PlaySound(tap, false, 1.0f);
    EXPECT_EQ(LogCount("<color=yellow>Sound: Click</color>"), 0);
    m->PlaySound(tap, true, 1.0f);
    EXPECT_EQ(LogCount("<color=yellow>Sound: Click</color>"), 1);
    EXPECT_EQ(device->Count("vibrate"), 1u);
}

// Scene objects reach the sound manager through the level's hooks, which the start-up installs:
// a clickable's touch sound is heard and felt, level sounds follow the sound setting, and the
// level's muffler lowers the sources.
TEST_F(SoundManagerTest, SceneObjectsAreHeardThroughTheLevelHooks) {
    game::startup::InstallLevelHooks();
    SoundManager* m = StartManager();
    device->motor = true;
    // The designer's fields, as a scene file sets them.
    struct Mushroom : game::Clickable {
        // The fields can be reached from a derived class but not from the test, hence this small
        // setter.
        void Set(std::shared_ptr<engine::AudioClip> clip) {
            _clickSound = std::move(clip);
            _vibration = true;
        }
    };
    auto* clickable = engine::GameObject::Create("Mushroom")->AddComponent<Mushroom>();
    clickable->Set(tap);
    const size_t voices = engine::AudioSystem::ActiveVoiceCount();
    clickable->ForceClick();
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), voices + 1);
    EXPECT_EQ(LogCount("<color=yellow>Sound: Click</color>"), 1);
    // At least one, because the touch sound vibrates and the object's own vibration flag is set as
    // well.
    EXPECT_GE(device->Count("vibrate"), 1u);

    game::LevelHooks& h = game::Hooks();
    EXPECT_TRUE(h.soundOn());
    game::SettingsManager::Instance()->SetSoundOn(false);
    EXPECT_FALSE(h.soundOn());
    game::SettingsManager::Instance()->SetSoundOn(true);

    auto* muffler = engine::GameObject::Create("Muffler")->AddComponent<game::AudioMuffler>();
    h.muffleSound(muffler);
    EXPECT_TRUE(m->IsMuffle());
    // The hooks are a single global object, so they are emptied here to keep them from staying
    // installed for later tests.
    game::Hooks() = {};
}

// The ramp covers a share of the way equal to Speed times time: after 0.25 seconds at speed 2 it
// is half done, 1 - 0.5 * 0.8 = 0.6. Down takes 0.5 seconds, the hold 1 and the way back 0.5, so
// the muffle ends 2 seconds after it began.
TEST_F(SoundManagerTest, MuffleRampsHoldsAndRestores) {
    SoundManager* m = StartManager();
    Seconds(2.0f);  // music at full volume
    auto* muffler = engine::GameObject::Create("Muffler")->AddComponent<game::AudioMuffler>();
    muffler->TargetVolume = 0.2f;
    muffler->Speed = 2.0f;
    muffler->Duration = 1.0f;
    AudioSource* music = m->MusicAudioSource();
    AudioSource* sound = m->SoundAudioSource();

    m->Muffle(muffler);
    EXPECT_TRUE(m->IsMuffle());
    Seconds(0.25f);
    EXPECT_NEAR(music->Volume(), 0.6f, 0.04f);
    EXPECT_NEAR(sound->Volume(), 0.6f, 0.04f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.2f);

    // Ignored while it runs, whatever it asks for.
    auto* other = engine::GameObject::Create("Other")->AddComponent<game::AudioMuffler>();
    other->TargetVolume = 0.9f;
    other->Speed = 100.0f;
    m->Muffle(other);
    // 0.55 and 0.9 make 1.45 seconds, just short of the 1.5 at which the way back begins.
    Seconds(0.9f);  // holding
    EXPECT_FLOAT_EQ(music->Volume(), 0.2f);
    Seconds(0.3f);  // 0.25 s into the way back
    EXPECT_NEAR(music->Volume(), 0.6f, 0.06f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->Volume(), 1.0f);
    EXPECT_FALSE(m->IsMuffle());
}

TEST_F(SoundManagerTest, AMuffleWithoutASpeedRampsAtOnce) {
    SoundManager* m = StartManager();
    Seconds(2.0f);
    AudioSource* music = m->MusicAudioSource();
    // None of these speeds gives a usable ramp length. NaN is listed apart because every ordered
    // comparison with it is false, so a test for "zero or less" alone would let it through. The
    // drop is checked before any frame runs.
    for (float speed : {0.0f, -1.0f, std::nanf("")}) {
        auto* muffler = engine::GameObject::Create("Muffler")->AddComponent<game::AudioMuffler>();
        muffler->TargetVolume = 0.3f;
        muffler->Speed = speed;
        muffler->Duration = 0.5f;
        m->Muffle(muffler);
        EXPECT_FLOAT_EQ(music->Volume(), 0.3f) << speed;
        Seconds(0.55f);
        EXPECT_FLOAT_EQ(music->Volume(), 1.0f) << speed;
        EXPECT_FALSE(m->IsMuffle()) << speed;
    }
}

TEST_F(SoundManagerTest, AMuffleOutlivesItsMufflerAndEndsWhenTheManagerStops) {
    SoundManager* m = StartManager();
    Seconds(2.0f);
    AudioSource* music = m->MusicAudioSource();
    auto* muffler = engine::GameObject::Create("Muffler")->AddComponent<game::AudioMuffler>();
    muffler->Speed = 4.0f;
    muffler->TargetVolume = 0.0f;
    m->Muffle(muffler);
    // The muffler goes while its muffle is running, so the manager may not read its fields from
    // here on.
    engine::Destroy(muffler->gameObject());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);

    m->Muffle(engine::GameObject::Create("Again")->AddComponent<game::AudioMuffler>());
    Seconds(0.2f);
    m->SetEnabled(false);  // its routines stop: the levels come back and a new muffle is possible
    EXPECT_FALSE(m->IsMuffle());
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(m->SoundAudioSource()->Volume(), 1.0f);
}

TEST_F(SoundManagerTest, ButtonsAndSceneEventsReachTheManager) {
    SoundManager* m = StartManager(true, false);
    engine::GameObject* go = engine::GameObject::CreateUI("Button");
    auto* button = go->AddComponent<engine::ui::Button>();
    go->AddComponent<game::ClickSound>();
    const size_t idle = engine::AudioSystem::ActiveVoiceCount();
    button->Press();
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), idle + 1);

    auto* proxy = engine::GameObject::Create("Proxy")->AddComponent<game::SoundManagerProxy>();
    auto* speaker = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // Keeps the speaker silent until the proxy plays it, otherwise the first PlaySoundOnce might
    // find it already running.
    speaker->SetPlayOnAwake(false);
    speaker->SetClip(tap);
    proxy->PlaySoundOnce(speaker);
    // Moves the playing position off 0, which is what lets the checks below tell a restart from a
    // sound that simply went on.
    Frames(1);
    const float time = speaker->Time();
    proxy->PlaySoundOnce(speaker);  // already playing: not restarted
    EXPECT_FLOAT_EQ(speaker->Time(), time);
    proxy->PlaySound(speaker);  // restarts it
    EXPECT_LT(speaker->Time(), time);

    settings->SetSoundOn(false);
    // The speaker was still playing from the restart above. Stopped first, it can only be playing
    // later if one of the two calls ignored the sound setting.
    speaker->Stop();
    proxy->PlaySound(speaker);
    proxy->PlaySoundWithVibro(speaker);
    EXPECT_FALSE(speaker->IsPlaying());

    // Removed at once instead of at the end of the frame, so the next press already finds the
    // button without it. Sound is switched on again first, so the silence comes from the missing
    // component and not from the setting.
    engine::DestroyImmediate(go->GetComponent<game::ClickSound>());
    settings->SetSoundOn(true);
    const size_t before = engine::AudioSystem::ActiveVoiceCount();
    button->Press();
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), before);
    (void)m;
}

}  // namespace
