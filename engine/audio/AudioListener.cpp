/*
 * Passes volume and pause straight to the one shared Mixer; nothing is stored here, so all callers
 * see and change the same values.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/detail/Mixer.h"

namespace engine {

using audio::detail::Mixer;

float AudioListener::Volume() {
    return Mixer::Get().MasterVolume();
}
void AudioListener::SetVolume(float volume) {
    Mixer::Get().SetMasterVolume(volume);
}
bool AudioListener::Pause() {
    return Mixer::Get().Paused();
}
void AudioListener::SetPause(bool paused) {
    Mixer::Get().SetPaused(paused);
}

}  // namespace engine
