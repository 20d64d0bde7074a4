#include "AudioTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        go = GameObject::Create("Speaker");
        src = go->AddComponent<AudioSource>();
        src->SetPlayOnAwake(false);
        second = Tone(440.0f, 1.0f);
    }
    GameObject* go = nullptr;
    AudioSource* src = nullptr;
    std::shared_ptr<AudioClip> second;
};

TEST_F(AudioSourceTest, OneSecondClipPlaysForOneSecondOfFrameTime) {
    src->SetClip(second);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    Frames(30);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3f);
    Frames(29);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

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
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3f);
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
    src->Play();
    EXPECT_NEAR(src->Time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, SeekWhileStoppedStartsThere) {
    src->SetClip(second);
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
    Frames(30);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1u);
    Frames(30);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedOneShotStartsOnTime) {
    src->PlayOneShotDelayed(second.get(), 0.5f);
    src->PlayOneShot(nullptr);  // an absent clip is ignored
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
    AudioListener::SetVolume(1.0f);
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClamped) {
    struct Case {
        float in, volume, pitch;
    };
    for (const Case c : {Case{-1.0f, 0.0f, 0.05f}, Case{0.4f, 0.4f, 0.4f}, Case{7.0f, 1.0f, 4.0f}}) {
        src->SetVolume(c.in);
        src->SetPitch(c.in);
        EXPECT_FLOAT_EQ(src->Volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(src->Pitch(), c.pitch) << c.in;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisableAndDestroy) {
    auto* other = GameObject::Create("Ambience");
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

    other->SetActive(true);
    amb->PlayOneShot(second.get());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2u);
    Destroy(other);
    Frames(1);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u) << "a destroyed source takes its sounds with it";
}

TEST_F(AudioSourceTest, MissingClipLogsOnceAndPlaysSilence) {
    Log::ClearHistory();
    auto a = AudioClip::Load("audio/no_such_sound_here");
    AudioClip::ClearCache();
    auto b = AudioClip::Load("audio/no_such_sound_here");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->IsValid());
    EXPECT_FLOAT_EQ(a->Length(), 0.0f);
    EXPECT_EQ(a->Name(), "no_such_sound_here");
    int lines = 0;
    for (const auto& l : Log::History()) lines += l.find("no_such_sound_here") != std::string::npos;
    EXPECT_EQ(lines, 1);

    src->SetClip(b);
    src->Play();
    src->PlayOneShot(b.get());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_NEAR(Rms(RenderLeft(512)), 0.0f, 1e-9f);
}

TEST_F(AudioSourceTest, UndecodableFileLogsAndPlaysSilence) {
    const std::string file = ::testing::TempDir() + "broken.wav";
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("RIFF\x10\0\0\0WAVEjunkjunkjunk", f);
        std::fclose(f);
    }
    Log::ClearHistory();
    auto clip = AudioClip::Load(file);
    EXPECT_FALSE(clip->IsValid());
    EXPECT_TRUE(Log::Contains("broken.wav"));
}

}  // namespace

namespace {

// Asking for the sound card never fails: without one (CI, these machines) the silent driver
// takes over and clips still end on time.
TEST_F(AudioSourceTest, DeviceRequestFallsBackToSilence) {
    const AudioDriver got = AudioSystem::Init(AudioDriver::Device);
    EXPECT_TRUE(got == AudioDriver::Device || got == AudioDriver::Silent);
    EXPECT_EQ(AudioSystem::Driver(), got);
    if (got == AudioDriver::Silent) {
        src->SetClip(second);
        src->Play();
        Frames(60);
        EXPECT_FALSE(src->IsPlaying());
    }
    EXPECT_EQ(AudioSystem::Init(AudioDriver::Silent), AudioDriver::Silent);
}

}  // namespace

#include "engine/meta/Reflect.h"

namespace {

// Scene files write registered fields straight into the component; playback must honour them.
TEST_F(AudioSourceTest, FieldsWrittenByTheRegistryReachTheMixer) {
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
    EXPECT_EQ(src->OutputGroup()->Name(), "Music");
    RenderLeft(64);
    EXPECT_NEAR(RenderLeft(64)[0], 0.25f, 1e-3f);
}

}  // namespace

namespace {

// Files at other rates and channel counts are converted to the mixer's 44.1 kHz when loaded,
// so their length in seconds is kept.
TEST(AudioClipDecode, ConvertsRateAndKeepsLength) {
    struct Case {
        int rate, channels;
        float seconds;
    };
    for (const Case c : {Case{22050, 1, 0.5f}, Case{48000, 2, 0.25f}, Case{44100, 2, 1.0f}, Case{8000, 1, 2.0f}}) {
        SCOPED_TRACE(c.rate);
        const std::string file =
            ::testing::TempDir() + "rate" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + ".wav";
        const uint32_t frames = uint32_t(float(c.rate) * c.seconds);
        const uint32_t bytes = frames * uint32_t(c.channels) * 2;
        std::vector<uint8_t> w;
        auto put = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) w.push_back(uint8_t(v >> (8 * i)));
        };
        for (char ch : std::string("RIFF")) w.push_back(uint8_t(ch));
        put(36 + bytes, 4);
        for (char ch : std::string("WAVEfmt ")) w.push_back(uint8_t(ch));
        put(16, 4), put(1, 2), put(uint32_t(c.channels), 2), put(uint32_t(c.rate), 4);
        put(uint32_t(c.rate * c.channels * 2), 4), put(uint32_t(c.channels * 2), 2), put(16, 2);
        for (char ch : std::string("data")) w.push_back(uint8_t(ch));
        put(bytes, 4);
        for (uint32_t f = 0; f < frames * uint32_t(c.channels); ++f) put(uint32_t(uint16_t(int16_t(8000))), 2);
        FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(w.data(), 1, w.size(), out);
        std::fclose(out);

        auto clip = AudioClip::Load(file);
        ASSERT_TRUE(clip->IsValid());
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.005f);
        const int16_t mid = clip->SampleData()->samples[clip->SampleData()->samples.size() / 2];
        EXPECT_NEAR(mid, 8000, 80) << "level survives conversion";
    }
}

}  // namespace

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The device path on SDL's dummy driver: the audio thread mixes and advances the same voices
// that the main thread starts and queries.
TEST_F(AudioSourceTest, DeviceThreadAdvancesVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioDriver got = AudioSystem::Init(AudioDriver::Device);
    unsetenv("SDL_AUDIODRIVER");
    if (got != AudioDriver::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    auto shortClip = Tone(300.0f, 0.1f);
    src->SetClip(shortClip);
    src->Play();
    src->PlayOneShot(shortClip.get());
    AudioSystem::Advance(10.0);  // the frame clock does nothing while a device runs
    EXPECT_TRUE(src->IsPlaying());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((src->IsPlaying() || AudioSystem::ActiveVoiceCount() > 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
    EXPECT_EQ(AudioSystem::Init(AudioDriver::Silent), AudioDriver::Silent);
}

}  // namespace
