/*
 * Loads clips that are absent, broken, stored at other rates or very long, and checks what the
 * clip, the log and the mixer then report. The tests that need a file build it byte by byte in the
 * temp directory and load it by full path. Those on the fixture can also play a clip through its
 * source, with Frames moving time forward. The last test switches the audio system to a device and
 * puts the silent driver back at its end, because the driver is state shared by the whole process.
 */
#include "AudioTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;
using namespace audiotest;

namespace {

class AudioClipTest : public SourceTest {};

TEST_F(AudioClipTest, MissingClipLogsOnceAndPlaysSilence) {
    Log::ClearHistory();
    auto a = AudioClip::Load("audio/no_such_sound_here");
    // Emptying the cache makes the second Load look for the file again, so the single log line
    // expected below does not come from a cache hit.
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
    // The one-shot is given the invalid clip as well, so both ways of playing are covered by the
    // silence check.
    src->PlayOneShot(b.get());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_NEAR(Rms(RenderLeft(512)), 0.0f, 1e-9f);
}

TEST_F(AudioClipTest, UndecodableFileLogsAndPlaysSilence) {
    const struct {
        const char* name;
        // The contents hold zero bytes, so each string is built with an explicit length. Without
        // it, broken.ogg would end after the four letters OggS.
        std::string bytes;
    } cases[] = {
        {"broken.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 20)},
        {"broken.ogg", std::string("OggS\0\2junkjunkjunkjunkjunk", 26)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = ::testing::TempDir() + c.name;
        {
            FILE* f = std::fopen(file.c_str(), "wb");
            ASSERT_TRUE(f);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        Log::ClearHistory();
        auto clip = AudioClip::Load(file);
        EXPECT_FALSE(clip->IsValid());
        EXPECT_TRUE(Log::Contains(c.name));
    }
}

// Writes a 16-bit PCM WAV of a constant level; `extraChunk` puts an odd-sized chunk before
// the samples, as some editors do.
void WriteWav(const std::string& file, int rate, int channels, uint32_t frames, bool extraChunk = false) {
    const uint32_t bytes = frames * uint32_t(channels) * 2;
    std::vector<uint8_t> w;
    // Appends the low n bytes of v, lowest first, as WAV stores numbers: put(16, 4) gives 10 00 00
    // 00 in hex.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36. The LIST chunk adds 8 + 3 + 1 = 12.
    put(36 + bytes + (extraChunk ? 12 : 0), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(uint32_t(rate), 4);
    put(uint32_t(rate * channels * 2), 4), put(uint32_t(channels * 2), 2), put(16, 2);
    if (extraChunk) {
        tag("LIST");
        put(3, 4), put(0x414141, 3), put(0, 1);  // three bytes and the pad byte
    }
    tag("data");
    put(bytes, 4);
    for (uint32_t f = 0; f < frames * uint32_t(channels); ++f) put(uint32_t(uint16_t(int16_t(8000))), 2);
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(w.data(), 1, w.size(), out);
    std::fclose(out);
}

// Files at other rates and channel counts are converted to the mixer's 44.1 kHz when loaded,
// so their length in seconds is kept.
TEST(AudioClipDecode, ConvertsRateAndKeepsLength) {
    struct Case {
        int rate, channels;
        float seconds;
    };
    for (const Case c :
         {Case{22050, 1, 0.5f}, Case{48000, 2, 0.25f}, Case{44100, 2, 1.0f}, Case{8000, 1, 2.0f}}) {
        SCOPED_TRACE(c.rate);
        // Rate and channel count in the name give each case its own path, so no case picks up
        // another's file or cached clip.
        const std::string file = ::testing::TempDir() + "rate" + std::to_string(c.rate) + "_" +
                                 std::to_string(c.channels) + ".wav";
        WriteWav(file, c.rate, c.channels, uint32_t(float(c.rate) * c.seconds));

        auto clip = AudioClip::Load(file);
        ASSERT_TRUE(clip->IsValid());
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.005f);
        // Taken from the middle, away from the ends, where resampling could bend a constant level.
        const int16_t mid = clip->SampleData()->samples[clip->SampleData()->samples.size() / 2];
        EXPECT_NEAR(mid, 8000, 80) << "level survives conversion";
    }
}

// A long track costs only its length until it plays on a sound device; its samples are freed
// when nothing plays it, and a file gone by then plays as silence of the same length.
TEST_F(AudioClipTest, LongTrackIsReadOnlyWhenADevicePlaysIt) {
    const std::string file = ::testing::TempDir() + "long_track.wav";
    WriteWav(file, 44100, 2, 8 * 44100, true);
    auto clip = AudioClip::Load(file);
    ASSERT_TRUE(clip->IsValid());
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_NEAR(clip->Length(), 8.0f, 1e-3f);

    src->SetClip(clip);
    src->Play();
    // Seven simulated seconds leave the 8 s track running, and two more carry it past its end.
    Frames(60 * 7);
    EXPECT_TRUE(src->IsPlaying()) << "the silent driver runs the track for its whole length";
    Frames(60 * 2);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FALSE(clip->IsLoaded());

    // SDL looks at this variable when audio is opened, so it has to be set before Init. It is
    // removed right after, so that later tests don't inherit it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioDriver got = AudioSystem::Init(AudioDriver::Device);
    unsetenv("SDL_AUDIODRIVER");
    if (got != AudioDriver::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    {
        // The clip does not keep the samples alive itself: data holds them, and leaving this scope
        // releases them.
        auto data = clip->SampleData();
        EXPECT_TRUE(clip->IsLoaded());
        ASSERT_TRUE(data->HasSamples());
        EXPECT_EQ(data->Frames(), 8 * 44100);
        EXPECT_EQ(data->samples[data->samples.size() / 2], 8000);
    }
    EXPECT_FALSE(clip->IsLoaded()) << "freed with the last holder";

    std::remove(file.c_str());
    Log::ClearHistory();
    auto silent = clip->SampleData();
    // Asks a second time with the file gone; the count below shows that the failure is still
    // logged once.
    clip->SampleData();
    EXPECT_FALSE(silent->HasSamples());
    EXPECT_EQ(silent->Frames(), 8 * 44100);
    int lines = 0;
    for (const auto& l : Log::History()) lines += l.find("long_track") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(AudioSystem::Init(AudioDriver::Silent), AudioDriver::Silent);
}

}  // namespace
