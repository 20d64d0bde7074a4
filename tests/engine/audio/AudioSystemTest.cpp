#include "AudioTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;
using namespace audiotest;

namespace {

class AudioSystemTest : public SourceTest {};

// Asking for the sound card never fails: without one (CI, these machines) the silent driver
// takes over and clips still end on time.
TEST_F(AudioSystemTest, DeviceRequestFallsBackToSilence) {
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

// The device path on SDL's dummy driver: the audio thread mixes and advances the same voices
// that the main thread starts and queries.
TEST_F(AudioSystemTest, DeviceThreadAdvancesVoices) {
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
    while ((src->IsPlaying() || AudioSystem::ActiveVoiceCount() > 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
    EXPECT_EQ(AudioSystem::Init(AudioDriver::Silent), AudioDriver::Silent);
}

}  // namespace
