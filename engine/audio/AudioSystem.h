#pragma once
// Audio output and the audio clock.
//
// Silent driver (the default, and always used headless): nothing reaches a sound card, but every
// voice advances with the frame's unscaled time, so positions, ends of clips, delayed starts and
// fades happen exactly when they would be heard. Device driver: SDL_mixer output; the audio
// thread advances the same mixer. When the device cannot be opened the silent driver is used.
#include <cstddef>
#include <memory>

namespace engine {

class AudioClip;

enum class AudioDriver { Silent, Device };

class AudioSystem {
public:
    /// Chooses the driver; returns the one in use (Device falls back to Silent, and the
    /// environment variable BQ_AUDIO=silent forces Silent). The windowed app asks for Device;
    /// `--headless` runs, tests and tools never call it or ask for Silent.
    static AudioDriver Init(AudioDriver requested);
    /// Closes the device (if any) and stops every voice.
    static void Shutdown();
    static AudioDriver Driver();
    /// Output frames per second.
    static int SampleRate();

    /// Advances the silent clock; the frame loop calls it with each frame's unscaled time.
    static void Advance(double seconds);

    /// A one-shot on no source, through the "Effects" group.
    static void PlayOneShot(const AudioClip* clip, float volume = 1.0f, float delaySeconds = 0.0f);

    /// Voices playing or waiting to start (diagnostics and tests).
    static size_t ActiveVoiceCount();

    /// Stops every voice, restores group and listener levels and the clock (tests).
    static void ResetForTests();
};

namespace audio {
/// Registers AudioSource and AudioListener with the type registry.
void RegisterTypes();
}  // namespace audio

}  // namespace engine
