#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::RegisterType() {}
void AudioListener::RegisterType() {}

namespace audio {
void RegisterTypes() {
    AudioSource::RegisterType();
    AudioListener::RegisterType();
}
}  // namespace audio

}  // namespace engine
