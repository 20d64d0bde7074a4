#pragma once
// The ears of the scene. The volume and pause are global (they apply to every sound); the
// component itself only marks the object that listens (sound is not spatialised).
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    const char* TypeName() const override { return "AudioListener"; }

    /// Overall output volume, 0..1.
    static float Volume();
    static void SetVolume(float volume);
    /// Pauses every sound (sources keep their state and resume together).
    static bool Pause();
    static void SetPause(bool paused);

    static void RegisterType();
};

}  // namespace engine
