#pragma once
// Sounds a level scene plays from designer events, when sound is switched on.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace game {

/// Plays an audio source of the scene (its own when none is set).
class LevelSound : public engine::Component {
public:
    const char* TypeName() const override { return "LevelSound"; }
    static void RegisterType();

    void PlaySound();

private:
    engine::Ref<engine::AudioSource> _sound;
    bool _preventInterrupt = false;
    float _delay = 0.0f;
};

/// Plays a clip through the sound manager.
class LevelSimpleSound : public engine::Component {
public:
    const char* TypeName() const override { return "LevelSimpleSound"; }
    static void RegisterType();

    void PlaySound();

private:
    std::shared_ptr<engine::AudioClip> _sound;
    float _delay = 0.0f;
    float _volume = 1.0f;
};

}  // namespace game
