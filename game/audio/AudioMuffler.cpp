/*
 * Registers the muffler's three tuning values by name, so that a scene can set them on each
 * component.
 */
#include "game/audio/AudioMuffler.h"

#include "engine/meta/Reflect.h"

namespace game {

void AudioMuffler::RegisterType() {
    engine::meta::Class<AudioMuffler>("AudioMuffler")
        .Base<engine::Component>()
        .Field("TargetVolume", &AudioMuffler::TargetVolume)
        .Field("Speed", &AudioMuffler::Speed)
        .Field("Duration", &AudioMuffler::Duration);
}

}  // namespace game
