#pragma once
// Scene events cannot name the sound manager (it lives in the start scene), so they call this
// stand-in placed in their own scene. Scene files name the overloads apart: PlaySound (by clip
// name), PlaySoundClip, PlaySoundSource, PlaySoundOnce, PlaySoundWithVibro (a clip) and
// PlaySoundWithVibroSource.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace game {

class SoundManagerProxy : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "SoundManagerProxy"; }

    /// The named sound at once, at full volume.
    void PlaySound(const std::string& clipName);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    /// Starts the source when sound is on.
    void PlaySound(engine::AudioSource* source);
    /// Starts the source when sound is on and it is not already playing.
    void PlaySoundOnce(engine::AudioSource* source);
    /// The clip at once, with the touch vibration.
    void PlaySoundWithVibro(const std::shared_ptr<engine::AudioClip>& clip);
    /// Starts the source when sound is on (no vibration).
    void PlaySoundWithVibro(engine::AudioSource* source);

private:
    // Designer entry points (one argument kind per name).
    void DesignerPlayName(std::string clipName) { PlaySound(clipName); }
    void DesignerPlayClip(std::shared_ptr<engine::AudioClip> clip) { PlaySound(clip); }
    void DesignerPlaySource(engine::Ref<engine::AudioSource> source) { PlaySound(source.Get()); }
    void DesignerPlayOnce(engine::Ref<engine::AudioSource> source) { PlaySoundOnce(source.Get()); }
    void DesignerVibroClip(std::shared_ptr<engine::AudioClip> clip) { PlaySoundWithVibro(clip); }
    void DesignerVibroSource(engine::Ref<engine::AudioSource> source) { PlaySoundWithVibro(source.Get()); }
};

}  // namespace game
