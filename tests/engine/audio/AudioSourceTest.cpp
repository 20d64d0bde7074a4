/*
 * Drives an AudioSource through play, delay, loop, pause, stop, seek and one-shots, and checks the
 * clip position, the playing flag and the number of live voices. On the silent driver the tests
 * move time by hand: Frames(n) ticks the runtime n times at 1/60 s, so a one-second clip lasts
 * exactly 60 ticks. Many tests therefore check the last frame that still plays and then the one
 * that ends it. Tests of loudness call RenderLeft instead, which pulls samples straight from the
 * mixer. The fixture supplies a fresh source and a one-second tone before each test.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSourceTest : public SourceTest {};

TEST_F(AudioSourceTest, OneSecondClipPlaysForOneSecondOfFrameTime) {
    src->SetClip(second);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    Frames(30);
    // 30 frames of 1/60 s make 0.5 s. The tolerance allows for rounding summed over the ticks.
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3f);
    Frames(29);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

// Sound runs on unscaled frame time: with the game frozen at scale 0, 60 frames still use up the
// one-second clip.
TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    Time::SetTimeScale(0.0f);
    src->SetClip(second);
    src->Play();
    Frames(60);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
    src->SetClip(second);
    src->PlayDelayed(0.5f);
    EXPECT_TRUE(src->IsPlaying()) << "a scheduled clip counts as playing";
    Frames(30);
    EXPECT_FLOAT_EQ(src->Time(), 0.0f) << "nothing heard before the delay ends";
    Frames(15);
    EXPECT_NEAR(src->Time(), 0.25f, 1e-3f);
    // 30 frames of delay, 15 and 44 make 89, one short of the 90 that cover 0.5 s of delay plus
    // the whole clip.
    Frames(44);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying()) << "ends 1.5 s after the call";
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    src->SetClip(second);
    src->SetLoop(true);
    src->Play();
    Frames(90);
    EXPECT_TRUE(src->IsPlaying());
    // 90 frames are 1.5 s, which wraps once round the one-second clip to 0.5 s.
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3f);
    // Clearing the loop flag acts on the voice already playing: it finishes the current pass, 30
    // more frames from 0.5 s, and then ends.
    src->SetLoop(false);
    Frames(29);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesPositionAndOneShots) {
    src->SetClip(second);
    src->Play();
    src->PlayOneShot(second.get());
    Frames(15);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    Frames(120);
    EXPECT_NEAR(src->Time(), 0.25f, 1e-3f);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2u) << "the one-shot waits too";
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    // The 120 paused frames cost nothing: 15 frames were played before the pause, so 45 remain for
    // both the clip and its one-shot.
    Frames(44);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, StopEndsClipAndOneShotsAndRewinds) {
    src->SetClip(second);
    src->Play();
    src->PlayOneShot(second.get(), 0.5f);
    Frames(10);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->Time(), 0.0f);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
    // Playing again after a stop begins at zero, not at the ten frames reached before it.
    src->Play();
    EXPECT_NEAR(src->Time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, SeekWhileStoppedStartsThere) {
    src->SetClip(second);
    // A position set with no voice running is kept for the next Play. From 0.75 s a quarter second
    // is left, or 15 frames.
    src->SetTime(0.75f);
    src->Play();
    Frames(14);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowLongTheClipLasts) {
    struct Case {
        float pitch;
        int lastPlayingFrame;
    };
    // Duration is clip length divided by pitch: 1 s at pitch 2 takes 30 frames, at pitch 0.5 it
    // takes 120. Each pass runs the clip to its end, so the next one starts from silence.
    for (const Case c : {Case{2.0f, 29}, Case{0.5f, 119}}) {
        src->SetPitch(c.pitch);
        src->SetClip(second);
        src->Play();
        Frames(c.lastPlayingFrame);
        EXPECT_TRUE(src->IsPlaying()) << "pitch " << c.pitch;
        Frames(1);
        EXPECT_FALSE(src->IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotCountAsPlaying) {
    src->PlayOneShot(second.get());
    Frames(30);
    src->PlayOneShot(second.get(), 0.3f);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2u);
    // The first one-shot started at frame 0 and ends at 60; the second started at frame 30 and
    // ends at 90.
    Frames(30);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1u);
    Frames(30);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedOneShotStartsOnTime) {
    src->PlayOneShotDelayed(second.get(), 0.5f);
    src->PlayOneShot(nullptr);  // an absent clip is ignored
    // A one-shot still waiting out its delay already counts as a voice. It lasts 30 frames of
    // delay plus 60 of sound.
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1u);
    Frames(89);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1u);
    Frames(1);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotScaleReachTheOutput) {
    auto level = Level(0.5f, 2.0f);
    src->SetVolume(0.5f);
    src->PlayOneShot(level.get(), 0.3f);
    RenderLeft(256);  // let the gain settle
    // Clip level 0.5 times source volume 0.5 times one-shot scale 0.3 gives 0.075. A constant clip
    // makes the output equal to that product at whichever sample is read.
    EXPECT_NEAR(RenderLeft(256)[100], 0.5f * 0.5f * 0.3f, 1e-3f);

    src->SetMute(true);
    EXPECT_TRUE(src->Mute());
    RenderLeft(256);
    EXPECT_NEAR(Rms(RenderLeft(256)), 0.0f, 1e-6f) << "a muted source silences its one-shots at once";
    src->SetMute(false);
    RenderLeft(256);
    EXPECT_NEAR(RenderLeft(256)[0], 0.075f, 1e-3f);

    AudioListener::SetVolume(0.5f);
    RenderLeft(256);
    EXPECT_NEAR(RenderLeft(256)[0], 0.0375f, 1e-3f);
    // The listener volume is static and scales every source, so it is put back before the next
    // test.
    AudioListener::SetVolume(1.0f);
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClamped) {
    struct Case {
        float in, volume, pitch;
    };
    // One input feeds both setters to show their different ranges: volume stays within 0 to 1,
    // pitch within 0.05 to 4. The lower pitch bound keeps playback moving forward.
    for (const Case c : {Case{-1.0f, 0.0f, 0.05f}, Case{0.4f, 0.4f, 0.4f}, Case{7.0f, 1.0f, 4.0f}}) {
        src->SetVolume(c.in);
        src->SetPitch(c.in);
        EXPECT_FLOAT_EQ(src->Volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(src->Pitch(), c.pitch) << c.in;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisableAndDestroy) {
    auto* other = GameObject::Create("Ambience");
    // Deactivated before the component is added, so that adding it does not enable it and start
    // the clip.
    other->SetActive(false);
    auto* amb = other->AddComponent<AudioSource>();
    amb->SetClip(second);
    amb->SetLoop(true);
    amb->Play();  // disabled: refused with a warning
    EXPECT_FALSE(amb->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(amb->IsPlaying()) << "plays on enable";
    other->SetActive(false);
    EXPECT_FALSE(amb->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);

    // Enabling again restarts the looping clip, so the one-shot makes a second voice.
    other->SetActive(true);
    amb->PlayOneShot(second.get());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2u);
    Destroy(other);
    // Destroy is deferred, so a frame has to pass before the voices are counted.
    Frames(1);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u) << "a destroyed source takes its sounds with it";
}

// A source made while a scene loads is enabled with the load's objects: a start asked for before
// that happens when it is enabled (the level's music is started from the scene-change callback).
TEST_F(AudioSourceTest, StartAskedForDuringALoadHappensWhenTheLoadEnablesIt) {
    auto& rt = Runtime::Get();
    // Until the batch ends, new components are not enabled. Play on awake is off for both sources,
    // so a start at the end can come from nothing but the remembered Play call.
    rt.BeginLifecycleBatch();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->SetPlayOnAwake(false);
    music->SetClip(second);
    music->Play();
    auto* stopped = GameObject::Create("Stopped")->AddComponent<AudioSource>();
    stopped->SetPlayOnAwake(false);
    stopped->SetClip(second);
    stopped->Play();
    stopped->Stop();
    EXPECT_FALSE(music->IsPlaying());
    rt.EndLifecycleBatch();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying()) << "a stop before the load ends cancels the start";
}

// Scene files write registered fields straight into the component; playback must honour them.
TEST_F(AudioSourceTest, FieldsWrittenByTheRegistryReachTheMixer) {
    // Registration must precede the lookup by name. The casts below then write through raw field
    // addresses, bypassing the setters, so each cast type has to match the field's declared type
    // exactly.
    audio::RegisterTypes();
    const meta::ClassInfo* cls = meta::Registry::Get().FindClass("AudioSource");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->FindMethod("PlayOneShot"), nullptr);
    auto level = Level(0.5f, 1.0f);
    *static_cast<float*>(cls->FindField("_volume")->access(src)) = 0.5f;
    *static_cast<std::shared_ptr<AudioClip>*>(cls->FindField("_clip")->access(src)) = level;
    *static_cast<std::string*>(cls->FindField("_outputGroup")->access(src)) = "Music";
    cls->FindMethod("Play")->invoke(src, nullptr);
    EXPECT_TRUE(src->IsPlaying());
    // The group was written as a plain name, so it has to be resolved to a mixer group by the time
    // it is asked for.
    EXPECT_EQ(src->OutputGroup()->Name(), "Music");
    RenderLeft(64);
    // Level 0.5 times the volume 0.5 written through the registry.
    EXPECT_NEAR(RenderLeft(64)[0], 0.25f, 1e-3f);
}

}  // namespace
