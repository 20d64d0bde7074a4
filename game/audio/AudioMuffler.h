#pragma once
// How a muffle sounds: every source ramps to TargetVolume at Speed (fraction of the ramp per
// second, so a ramp takes 1 / Speed seconds), holds for Duration seconds and ramps back.
// A Speed of 0 or less ramps at once.
#include "engine/core/Component.h"

namespace game {

class AudioMuffler : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "AudioMuffler"; }

    float TargetVolume = 0.25f;
    float Speed = 2.0f;
    float Duration = 1.0f;
};

}  // namespace game
