#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/detail/Backend.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using audio::detail::kSampleRate;
using audio::detail::Mixer;

namespace {

// At most one of deviceOpen and decoderOpen is true, as both describe the same SDL_mixer instance.
struct State {
    AudioDriver driver = AudioDriver::Silent;
    bool deviceOpen = false;   // SDL_mixer on a real device, fed by our mixer
    bool decoderOpen = false;  // SDL_mixer on the dummy driver, only for decoding
    // The part of a frame left over from earlier silent steps.
    double pendingFrames = 0;
    // Shared by all one-shots played without a source; 0 until the first of them.
    audio::detail::EmitterId looseEmitter = 0;
};

State& S() {
    static State state;
    return state;
}

// Runs on SDL's audio thread: SDL_mixer hands us its whole output buffer.
void FillDevice(void*, Uint8* stream, int len) {
    // Mixed in short pieces so the main thread never waits long for the mixer's lock.
    constexpr int kPiece = 256;
    float block[kPiece * 2];
    auto* out = reinterpret_cast<int16_t*>(stream);
    // A stereo frame takes 4 bytes, so 4096 bytes are 1024 frames, mixed in four pieces of 256.
    const int frames = len / int(2 * sizeof(int16_t));
    for (int done = 0; done < frames; done += kPiece) {
        const int n = std::min(kPiece, frames - done);
        Mixer::Get().Render(block, n);
        // There is no clamp here, so Render's output has to lie within -1..1 to fit 16 bits.
        for (int i = 0; i < n * 2; ++i) out[done * 2 + i] = int16_t(std::lround(block[i] * 32767.0f));
    }
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    // No format changes allowed: SDL converts to whatever the hardware wants.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) < 0) {
        // Undoes the init above, so a failed attempt leaves no audio subsystem reference behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    return true;
}

// Without sound hardware, SDL's ALSA, OSS and sndio drivers still try the card, and the ALSA
// library prints its failures to stderr (several lines per start). On a machine that shows no
// card only the sound servers are tried, which fail quietly when none runs.
bool HasSoundCard() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return std::filesystem::exists("/dev/dsp", ec);
}

// SDL's own order of its compiled-in output drivers, without the ones that never reach a
// speaker (dummy, disk) and, on a machine without a card, without those that need one.
std::string DeviceDriverOrder(bool card) {
    std::string order;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string_view name = SDL_GetAudioDriver(i);
        if (name == "dummy" || name == "disk") continue;
        if (!card && name != "pulseaudio" && name != "pipewire") continue;
        if (!order.empty()) order += ',';
        order += name;
    }
    return order;
}

void CloseMixer() {
    // The hook goes first, so SDL stops asking for samples before the rest is closed. Clearing it
    // is harmless when only the decoder was open.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

namespace audio::detail {

bool EnsureMixerOpen() {
    State& s = S();
    if (s.deviceOpen || s.decoderOpen) return true;
    // SDL picks its driver when the audio subsystem starts, so the hint has to be set before
    // OpenMixer.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    s.decoderOpen = OpenMixer();
    if (!s.decoderOpen) Log::Warning("Audio: SDL_mixer unavailable for decoding: {}", SDL_GetError());
    return s.decoderOpen;
}

void EnsureFrameHook() {
    static bool added = false;
    if (added) return;
    added = true;
    // Uses unscaled time, so slowing or stopping the game's clock does not slow silent playback.
    Runtime::Get().AddSystem(FramePhase::Input, 900, "audio.clock",
                             [] { AudioSystem::Advance(Time::unscaledDeltaTime()); });
}

}  // namespace audio::detail

AudioDriver AudioSystem::Init(AudioDriver requested) {
    State& s = S();
    audio::detail::EnsureFrameHook();
    AudioMixerGroup::Master();  // default groups exist from the start
    // BQ_AUDIO=silent keeps windowed runs (visual checks, demos on CI) quiet.
    if (const char* force = std::getenv("BQ_AUDIO"); force && std::string_view(force) == "silent")
        requested = AudioDriver::Silent;
    if (requested == AudioDriver::Silent) {
        if (s.deviceOpen) {
            CloseMixer();
            s.deviceOpen = false;
        }
        s.driver = AudioDriver::Silent;
        return s.driver;
    }
    if (s.deviceOpen) return s.driver;
    if (s.decoderOpen) {
        CloseMixer();
        s.decoderOpen = false;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // SDL_AUDIODRIVER in the environment is the user's choice and is left alone.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const bool userChoice = chosen && *chosen;
    const bool card = userChoice || HasSoundCard();
    const std::string order = userChoice ? std::string() : DeviceDriverOrder(card);
    if (!userChoice) SDL_SetHint(SDL_HINT_AUDIODRIVER, order.c_str());
    if ((userChoice || !order.empty()) && OpenMixer()) {
        s.deviceOpen = true;
        s.driver = AudioDriver::Device;
        Mix_HookMusic(FillDevice, nullptr);
        Log::Info("Audio: device output at {} Hz", kSampleRate);
    } else if (!card) {
        Log::Info("Audio: no sound card or sound server; playing silently");
        s.driver = AudioDriver::Silent;
    } else {
        Log::Warning("Audio: no sound device ({}); playing silently", SDL_GetError());
        s.driver = AudioDriver::Silent;
    }
    return s.driver;
}

void AudioSystem::Shutdown() {
    State& s = S();
    // Closing comes before the reset, so the audio thread no longer calls Render while the mixer
    // is being cleared.
    if (s.deviceOpen || s.decoderOpen) CloseMixer();
    s.deviceOpen = s.decoderOpen = false;
    s.driver = AudioDriver::Silent;
    ResetForTests();
}

AudioDriver AudioSystem::Driver() {
    return S().driver;
}

int AudioSystem::SampleRate() {
    return kSampleRate;
}

void AudioSystem::Advance(double seconds) {
    State& s = S();
    // With a device, Render already consumes the sound, so advancing here as well would count time
    // twice.
    if (s.driver != AudioDriver::Silent || seconds <= 0) return;
    s.pendingFrames += seconds * kSampleRate;
    // The small epsilon keeps a 1/60 s float step at exactly 735 frames.
    const double whole = std::floor(s.pendingFrames + 1e-4);
    // Carries the fraction into the next step: 736.47 frames advance 736 and leave 0.47. When the
    // epsilon rounds 734.99998 up to 735, the remainder is slightly negative and is set to 0.
    s.pendingFrames = std::max(0.0, s.pendingFrames - whole);
    Mixer::Get().Advance(int64_t(whole));
}

void AudioSystem::PlayOneShot(const AudioClip* clip, float volume, float delaySeconds) {
    if (!clip) return;
    audio::detail::EnsureFrameHook();
    State& s = S();
    Mixer& m = Mixer::Get();
    if (!s.looseEmitter) s.looseEmitter = m.CreateEmitter(AudioMixerGroup::Effects()->Index());
    audio::detail::VoiceStart start;
    start.gain = volume;
    start.delayFrames = int64_t(std::llround(double(std::max(0.0f, delaySeconds)) * kSampleRate));
    m.StartVoice(s.looseEmitter, clip->SampleData(), start);
}

size_t AudioSystem::ActiveVoiceCount() {
    return Mixer::Get().ActiveVoiceCount();
}

void AudioSystem::ResetForTests() {
    Mixer::Get().ResetForTests();
    audio::detail::ResetMusic();
    // Drops the leftover fraction too, so the next run starts on a whole frame.
    S().pendingFrames = 0;
}

}  // namespace engine
