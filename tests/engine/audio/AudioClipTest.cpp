#include "AudioTestSupport.h"

#include <cstdio>
#include <string>

using namespace engine;
using namespace audiotest;

namespace {

class AudioClipTest : public SourceTest {};

TEST_F(AudioClipTest, MissingClipLogsOnceAndPlaysSilence) {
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

TEST_F(AudioClipTest, UndecodableFileLogsAndPlaysSilence) {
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
        const std::string file = ::testing::TempDir() + "rate" + std::to_string(c.rate) + "_" +
                                 std::to_string(c.channels) + ".wav";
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
        for (uint32_t f = 0; f < frames * uint32_t(c.channels); ++f)
            put(uint32_t(uint16_t(int16_t(8000))), 2);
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
