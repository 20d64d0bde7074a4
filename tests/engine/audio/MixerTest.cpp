/*
 * Checks the low-pass filter alone and then the mixer groups that use it. The filter is measured
 * by sending sine tones through it and comparing loudness before and after. The group tests play
 * one-shots through sources assigned to a group and read the mixer's output, so volume, mute and
 * muffle are judged by what is heard. Changes that glide over time are stepped with Frames, and
 * the group is asked for its current value.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace audiotest;

namespace {

// Gain in dB of the filter at `hz` (steady state: the first 4096 frames are discarded).
float FilterGainDb(float cutoff, float hz) {
    // A new filter for each measurement, so no state carries over from an earlier tone.
    audio::LowPassFilter f;
    f.SetCutoff(cutoff, kRate);
    const int n = kRate / 2;
    std::vector<float> s(size_t(n) * 2);
    for (int i = 0; i < n; ++i)
        s[size_t(i) * 2] = s[size_t(i) * 2 + 1] = std::sin(2.0f * 3.14159265f * hz * float(i) / kRate);
    // The input is copied before Process, which overwrites the buffer. 8192 samples are 4096
    // stereo frames, so both copies skip the same settling time.
    std::vector<float> in(s.begin() + 8192, s.end());
    f.Process(s.data(), n, 2);
    std::vector<float> out(s.begin() + 8192, s.end());
    // The ratio of the two loudnesses cancels the tone's own level: half the loudness gives about
    // -6 dB.
    return 20.0f * std::log10(Rms(out) / Rms(in));
}

TEST(LowPassFilter, PassesLowsAndCutsHighs) {
    struct Case {
        float cutoff, hz, minDb, maxDb;
    };
    // The bounds follow from a slope of 12 dB per octave. For example, 3000 Hz is 7.5 times the
    // 400 Hz cutoff, nearly three octaves, which gives about -35 dB, the middle of the allowed
    // range.
    const Case cases[] = {
        {1000, 100, -0.2f, 0.1f},    // well below: untouched
        {1000, 1000, -3.5f, -2.5f},  // at the cutoff: the Butterworth -3 dB point
        {1000, 4000, -26, -22},      // two octaves up: -12 dB per octave
        {1000, 10000, -45, -35},
        {400, 3000, -40, -30},
        {audio::LowPassFilter::kOpenHz, 15000, -0.01f, 0.01f},  // open: bypassed
    };
    for (const Case& c : cases) {
        const float db = FilterGainDb(c.cutoff, c.hz);
        EXPECT_GE(db, c.minDb) << c.cutoff << " Hz cutoff, " << c.hz << " Hz tone";
        EXPECT_LE(db, c.maxDb) << c.cutoff << " Hz cutoff, " << c.hz << " Hz tone";
    }
}

class MixerGroupTest : public AudioTest {
protected:
    AudioSource* Source(AudioMixerGroup* group) {
        auto* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetOutputGroup(group);
        return s;
    }
    // Measures a clip once gains and filters have settled: 4096 frames are thrown away and the
    // next 8192 measured. The clip must last for all 12288 frames, or silence would lower the
    // result. Stop ends the one-shot so that it cannot leak into the next measurement.
    float LoudnessOf(AudioSource* s, AudioClip* clip) {
        s->PlayOneShot(clip);
        RenderLeft(4096);
        const float rms = Rms(RenderLeft(8192));
        s->Stop();
        return rms;
    }
};

TEST_F(MixerGroupTest, MuffleCutsHighTonesAndKeepsLowOnes) {
    auto* src = Source(AudioMixerGroup::Effects());
    auto high = Tone(6000.0f, 1.0f), low = Tone(120.0f, 1.0f);
    const float highOpen = LoudnessOf(src, high.get()), lowOpen = LoudnessOf(src, low.get());

    // The source plays into Effects, yet muffling Master affects it, so Effects must pass through
    // Master. 6000 Hz is 12 times the cutoff, which leaves about 0.7 % of the tone.
    AudioMixerGroup::Master()->SetMuffle(500.0f);
    EXPECT_TRUE(AudioMixerGroup::Master()->IsMuffled());
    EXPECT_LT(LoudnessOf(src, high.get()), highOpen * 0.02f);
    EXPECT_GT(LoudnessOf(src, low.get()), lowOpen * 0.9f);

    AudioMixerGroup::Master()->ClearMuffle();
    EXPECT_NEAR(LoudnessOf(src, high.get()), highOpen, highOpen * 0.01f);
}

TEST_F(MixerGroupTest, MuffleOnOneGroupLeavesTheOthers) {
    auto* fx = Source(AudioMixerGroup::Effects());
    auto high = Tone(6000.0f, 1.0f);
    const float open = LoudnessOf(fx, high.get());
    AudioMixerGroup::Music()->SetMuffle(300.0f);
    EXPECT_NEAR(LoudnessOf(fx, high.get()), open, open * 0.01f);
    // Open groups play equally loud, so the Effects measurement can serve as the reference for a
    // source in Music.
    EXPECT_LT(LoudnessOf(Source(AudioMixerGroup::Music()), high.get()), open * 0.01f);
}

TEST_F(MixerGroupTest, MuffleCutoffRampsInLogFrequency) {
    auto* g = AudioMixerGroup::GetOrCreate("Voices");
    EXPECT_EQ(AudioMixerGroup::Find("Voices"), g);
    EXPECT_EQ(AudioMixerGroup::GetOrCreate("Voices"), g);
    // Each frame multiplies the cutoff by the same factor. After a quarter of the second it is
    // 20000 * 0.01^0.25, about 6325 Hz; a linear ramp would still be near 15000. The last step
    // checks that it holds at 200 Hz.
    g->SetMuffle(200.0f, 1.0f);
    struct Step {
        int frames;
        float cutoff;
    };
    // From 20 kHz to 200 Hz: one decade per half second.
    for (const Step s : {Step{15, 20000.0f * std::pow(0.01f, 0.25f)}, Step{15, 2000.0f}, Step{30, 200.0f},
                         Step{30, 200.0f}}) {
        Frames(s.frames);
        EXPECT_NEAR(g->MuffleCutoff(), s.cutoff, s.cutoff * 0.01f);
    }
    // Clearing over 0.5 s takes 30 frames, after which the group no longer counts as muffled.
    g->ClearMuffle(0.5f);
    Frames(30);
    EXPECT_FALSE(g->IsMuffled());
}

TEST_F(MixerGroupTest, GroupVolumeAndMuteScaleTheOutput) {
    auto* src = Source(AudioMixerGroup::Effects());
    auto level = Level(0.5f, 2.0f);
    src->PlayOneShot(level.get());
    AudioMixerGroup::Effects()->SetVolume(0.5f);
    RenderLeft(256);
    EXPECT_NEAR(RenderLeft(64)[0], 0.25f, 1e-3f);
    AudioMixerGroup::Effects()->SetMute(true);
    RenderLeft(256);
    EXPECT_NEAR(RenderLeft(64)[0], 0.0f, 1e-6f);
    AudioMixerGroup::Effects()->SetMute(false);

    // Muting left the volume at 0.5, so the glide starts there: halfway through it is 0.5 + 0.5 *
    // 0.5 = 0.75.
    AudioMixerGroup::Effects()->SetVolume(1.0f, 1.0f);  // glide from 0.5 to 1 over a second
    Frames(30);
    EXPECT_NEAR(AudioMixerGroup::Effects()->Volume(), 0.75f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(AudioMixerGroup::Effects()->Volume(), 1.0f);
}

TEST_F(MixerGroupTest, OutputNeverExceedsFullScale) {
    auto* src = Source(AudioMixerGroup::Effects());
    auto loud = Level(0.9f, 1.0f);
    // Four levels of 0.9 add up to 3.6, far above full scale, so the mixer has to limit the sum.
    // No settling render comes first, so the very first samples are checked too.
    for (int i = 0; i < 4; ++i) src->PlayOneShot(loud.get());
    for (float v : RenderLeft(512)) EXPECT_LE(std::fabs(v), 1.0f);
}

}  // namespace
