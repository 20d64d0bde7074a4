// The synthesized sounds the game names: present, well-formed, audible and never clipped.
#include "AudioTestSupport.h"

#include "engine/audio/detail/OggVorbis.h"
#include "engine/scene/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace engine;

namespace {

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  ///< as the game decodes them
};
constexpr int kVorbis = -1;  // Wav::format of an Ogg Vorbis file

// The header as stored, the samples as the game's loader decodes them (ADPCM included).
bool ReadWav(const std::string& file, Wav& wav) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::vector<char> b(size_t(in.tellg()));
    in.seekg(0);
    in.read(b.data(), std::streamsize(b.size()));
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, b.data() + at, 2);
        return v;
    };
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (!std::memcmp(b.data() + at, "fmt ", 4)) {
            wav.format = u16(at + 8);
            wav.channels = u16(at + 10);
            wav.rate = int(u32(at + 12));
            wav.bits = u16(at + 22);
        }
        at += 8 + size + (size & 1);
    }
    auto data = AudioClip::Decode(file);
    if (!data || data->channels != wav.channels) return false;
    wav.samples = data->samples;
    return wav.channels > 0 && !wav.samples.empty();
}

std::string AudioDir() {
    return BQ_TEST_GENERATED_AUDIO;
}

// A generated sound as the game finds it: music as Ogg Vorbis, effects as WAV.
bool ReadSound(const std::string& name, Wav& wav) {
    const std::string ogg = AudioDir() + "/" + name + ".ogg";
    audio::detail::OggLayout layout;
    if (!audio::detail::ReadOggLayout(ogg, layout, nullptr)) return ReadWav(AudioDir() + "/" + name + ".wav", wav);
    wav.format = kVorbis;
    wav.channels = layout.channels;
    wav.rate = layout.rate;
    auto data = AudioClip::Decode(ogg);
    if (!data || data->channels != wav.channels) return false;
    wav.samples = data->samples;
    return !wav.samples.empty();
}

// The channel count also serves as the kind of sound: mono entries are held to the effects'
// loudness, stereo ones to the music's, and stereo ones must loop cleanly.
struct Expected {
    const char* name;
    int channels;
    float minSeconds, maxSeconds;
};

const Expected kSounds[] = {
    {"button_click_1", 1, 0.03f, 0.3f},
    {"button_click_2", 1, 0.03f, 0.3f},
    {"button_click_3", 1, 0.03f, 0.3f},
    {"pickup", 1, 0.1f, 1.0f},
    {"inventory-get", 1, 0.05f, 0.6f},
    {"drop", 1, 0.1f, 1.0f},
    {"combine", 1, 0.3f, 2.0f},
    {"wrong_drop", 1, 0.1f, 1.0f},
    {"tile_slide", 1, 0.1f, 1.0f},
    {"block_collide", 1, 0.05f, 1.0f},
    {"drag", 1, 1.0f, 4.0f},
    {"success", 1, 0.5f, 2.5f},
    {"failure", 1, 0.4f, 2.5f},
    {"gem_gained", 1, 0.3f, 2.0f},
    {"gem_spent", 1, 0.2f, 1.5f},
    {"window_open", 1, 0.1f, 1.0f},
    {"window_close", 1, 0.1f, 1.0f},
    {"level_complete", 1, 1.5f, 6.0f},
    {"main", 2, 20, 40},
    {"Level-0", 2, 20, 40},
    {"Level-1", 2, 20, 40},
    {"Level-2", 2, 20, 40},
    {"Level-3", 2, 20, 40},
    {"Level-4", 2, 20, 40},
    {"Level-5", 2, 20, 40},
    {"Level-6", 2, 20, 40},
    {"Level-7", 2, 20, 40},
    {"Level-8", 2, 20, 40},
    {"Level-9", 2, 20, 40},
};

TEST(GeneratedSounds, EveryFileIsWellFormedAudibleAndUnclipped) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        Wav wav;
        ASSERT_TRUE(ReadSound(e.name, wav));
        EXPECT_EQ(wav.channels, e.channels);
        EXPECT_EQ(wav.rate, 44100);
        // Music as Ogg Vorbis; effects as 16-bit PCM, or IMA ADPCM (a quarter of the size) where
        // it codes the sound well.
        if (e.channels == 2)
            EXPECT_EQ(wav.format, kVorbis) << "music is Ogg Vorbis";
        else
            EXPECT_TRUE((wav.format == 1 && wav.bits == 16) || (wav.format == 0x11 && wav.bits == 4))
                << "format " << wav.format << ", " << wav.bits << " bits";
        const float seconds = float(wav.samples.size() / size_t(wav.channels)) / float(wav.rate);
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);

        int peak = 0;
        double sum = 0;
        for (int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(int(s)));
            sum += double(s) * s;
        }
        const float peakDb = 20.0f * std::log10(float(peak) / 32768.0f);
        const float rmsDb = 20.0f * std::log10(float(std::sqrt(sum / double(wav.samples.size()))) / 32768.0f);
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_LE(peakDb, -0.5f);
        EXPECT_GT(rmsDb, -30.0f) << "too quiet";
        // One loudness for the whole game: effects and music sit within a few dB of each other.
        EXPECT_NEAR(rmsDb, e.channels == 1 ? -16.5f : -19.0f, 2.5f);
    }
}

// A loop wraps without a click: the step from the last frame back to the first is an ordinary
// step of the piece (a few times the median step at most), not a jump.
TEST(GeneratedSounds, LoopsWrapWithoutAJump) {
    for (const Expected& e : kSounds) {
        const std::string name = e.name;
        if (name != "drag" && e.channels != 2) continue;
        SCOPED_TRACE(name);
        Wav wav;
        ASSERT_TRUE(ReadSound(name, wav));
        const size_t ch = size_t(wav.channels), frames = wav.samples.size() / ch;
        for (size_t c = 0; c < ch; ++c) {
            std::vector<int> steps(frames - 1);
            for (size_t f = 1; f < frames; ++f)
                steps[f - 1] = std::abs(wav.samples[f * ch + c] - wav.samples[(f - 1) * ch + c]);
            std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
            const int median = steps[steps.size() / 2];
            const int wrap = std::abs(wav.samples[c] - wav.samples[(frames - 1) * ch + c]);
            EXPECT_LE(wrap, median * 5 / 2) << "channel " << c;
        }
    }
}

TEST(GeneratedSounds, LoadThroughTheAssetPath) {
    auto clip = AudioClip::Load("audio/button_click_1");
    ASSERT_TRUE(clip->IsValid());
    EXPECT_EQ(clip->Name(), "button_click_1");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_GT(clip->Length(), 0.03f);
    auto music = AudioClip::Load("audio/main");
    ASSERT_TRUE(music->IsValid());
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_NEAR(music->Length(), 8 * 4 * 60.0f / 84.0f, 0.01f);
    EXPECT_EQ(AudioClip::Load("audio/main"), music) << "cached by path";
}

// Music is stored as Ogg Vorbis and never held whole: loading reads its layout, and a voice
// decodes a window at a time while it plays, sample for sample what the whole file decodes to,
// across the loop's wrap and after a seek.
TEST(GeneratedMusic, LoadsAsAStreamOfTheFilesExactLength) {
    AudioClip::ClearCache();
    auto music = AudioClip::Load("audio/Level-1");
    ASSERT_TRUE(music->IsValid());
    EXPECT_FALSE(music->IsLoaded());
    auto data = music->SampleData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->HasSamples());
    EXPECT_NE(data->streamFile.find("Level-1.ogg"), std::string::npos);
    auto whole = AudioClip::Decode(data->streamFile);
    ASSERT_TRUE(whole);
    EXPECT_EQ(music->Samples(), whole->Frames());
    EXPECT_GT(music->Samples(), 20 * 44100);
    AudioClip::ClearCache();
}

TEST(GeneratedMusic, AStreamedVoicePlaysWhatTheWholeFileDecodesTo) {
    using audio::detail::ClipData;
    using audio::detail::Mixer;
    const std::string file = AudioDir() + "/Level-1.ogg";
    auto whole = AudioClip::Decode(file);
    ASSERT_TRUE(whole && whole->channels == 2);
    auto streamed = std::make_shared<ClipData>();
    streamed->channels = 2;
    streamed->frames = whole->Frames();
    streamed->streamFile = file;

    Mixer fromMemory, fromStream;
    auto start = [&](Mixer& m, audio::detail::ClipPtr clip) {
        audio::detail::VoiceStart s;
        s.loop = true;
        s.startFrame = double(whole->Frames() - 5000);  // wraps within the second block
        return m.StartVoice(m.CreateEmitter(0), std::move(clip), s);
    };
    const auto a = start(fromMemory, whole), b = start(fromStream, streamed);
    auto compare = [&](int blocks) {
        std::vector<float> x(2048), y(2048);
        float worst = 0, loudest = 0;
        for (int k = 0; k < blocks; ++k) {
            fromMemory.Render(x.data(), 1024);
            fromStream.Render(y.data(), 1024);
            for (size_t i = 0; i < x.size(); ++i) {
                worst = std::max(worst, std::abs(x[i] - y[i]));
                loudest = std::max(loudest, std::abs(y[i]));
            }
        }
        EXPECT_GT(loudest, 0.05f) << "the stream is heard";
        return worst;
    };
    EXPECT_LE(compare(12), 2.0f / 32768.0f) << "across the loop's wrap";
    fromMemory.SeekVoice(a, double(whole->Frames() / 3));
    fromStream.SeekVoice(b, double(whole->Frames() / 3));
    EXPECT_LE(compare(6), 2.0f / 32768.0f) << "after a seek";
}

TEST(GeneratedMusic, AStreamWhoseFileIsGonePlaysSilenceAndSaysSoOnce) {
    using audio::detail::ClipData;
    auto gone = std::make_shared<ClipData>();
    gone->channels = 2;
    gone->frames = 44100;
    gone->streamFile = ::testing::TempDir() + "no_such_track.ogg";
    audio::detail::Mixer mixer;
    Log::ClearHistory();
    std::vector<float> out(2048, 1.0f);
    for (int k = 0; k < 2; ++k) {
        audio::detail::VoiceStart s;
        s.loop = true;
        mixer.StartVoice(mixer.CreateEmitter(0), gone, s);
        mixer.Render(out.data(), 1024);
    }
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    int lines = 0;
    for (const auto& l : Log::History()) lines += l.find("no_such_track.ogg") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Scene files name clips as assets; the database finds the generated ones and shares the
// clip AudioClip::Load gives.
TEST(GeneratedSounds, AssetDatabaseLoadsClips) {
    audio::RegisterTypes();
    auto clip = AssetDatabase::Get().Load<AudioClip>("audio/pickup");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsValid());
    // Compares the pointers: both routes must hand out the same clip object, not two equal copies.
    EXPECT_EQ(clip, AudioClip::Load("audio/pickup"));
}

}  // namespace
