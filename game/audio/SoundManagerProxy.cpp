/*
 * Forwards scene events to the sound manager, looking it up on every call so no pointer is held
 * between scenes. Clips and names play on the manager's effects source. The AudioSource overloads
 * start the given source itself and use the manager only to ask whether sound is on.
 */
#include "game/audio/SoundManagerProxy.h"

#include "engine/audio/AudioClip.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"

namespace game {

namespace {
bool SoundIsOn() {
    // No manager counts as sound off; checking HasInstance first keeps the dereference valid.
    return SoundManager::HasInstance() && SoundManager::Instance()->SoundOn();
}
}  // namespace

void SoundManagerProxy::RegisterType() {
    engine::meta::Class<SoundManagerProxy>("SoundManagerProxy")
        .Base<engine::Component>()
        .Method("PlaySound", &SoundManagerProxy::DesignerPlayName)
        .Method("PlaySoundClip", &SoundManagerProxy::DesignerPlayClip)
        .Method("PlaySoundSource", &SoundManagerProxy::DesignerPlaySource)
        .Method("PlaySoundOnce", &SoundManagerProxy::DesignerPlayOnce)
        .Method("PlaySoundWithVibro", &SoundManagerProxy::DesignerVibroClip)
        .Method("PlaySoundWithVibroSource", &SoundManagerProxy::DesignerVibroSource);
}

void SoundManagerProxy::PlaySound(const std::string& clipName) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clipName, 0.0f, 1.0f);
}

void SoundManagerProxy::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clip, 0.0f, 1.0f);
}

void SoundManagerProxy::PlaySound(engine::AudioSource* source) {
    // The setting is read only at the start, so switching sound off later doesn't stop this source
    // from here.
    if (source && SoundIsOn()) source->Play();
}

void SoundManagerProxy::PlaySoundOnce(engine::AudioSource* source) {
    // Repeated events let the current playback finish instead of restarting it.
    if (source && SoundIsOn() && !source->IsPlaying()) source->Play();
}

void SoundManagerProxy::PlaySoundWithVibro(const std::shared_ptr<engine::AudioClip>& clip) {
    // Vibrates even with sound off, since that overload doesn't check the setting.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clip, true, 1.0f);
}

void SoundManagerProxy::PlaySoundWithVibro(engine::AudioSource* source) {
    if (source && SoundIsOn()) source->Play();
}

}  // namespace game
