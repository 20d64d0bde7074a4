/*
 * Starts level sounds on request from designer events, in two ways that share one gate, SoundOn.
 * LevelSound drives an AudioSource component, while LevelSimpleSound passes a clip, delay and
 * volume to the playClip hook and does nothing when that hook is unset.
 */
#include "game/level/LevelSound.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/level/LevelHooks.h"

namespace game {

namespace {
bool SoundOn() {
    auto& h = Hooks();
    // An unset hook counts as sound on.
    return !h.soundOn || h.soundOn();
}
}  // namespace

void LevelSound::PlaySound() {
    if (!SoundOn()) return;
    // The fallback source is kept in _sound, so the lookup is not repeated once it has succeeded.
    if (!_sound) _sound.Reset(GetComponent<engine::AudioSource>());
    auto* source = _sound.Get();
    if (!source) return;
    if (_preventInterrupt && source->IsPlaying()) return;
    if (_delay > 0.0f)
        source->PlayDelayed(_delay);
    else
        source->Play();
}

void LevelSound::RegisterType() {
    engine::meta::Class<LevelSound>("LevelSound")
        .Base<engine::Component>()
        .Field("_sound", &LevelSound::_sound)
        .Field("_preventInterrupt", &LevelSound::_preventInterrupt)
        .Field("_delay", &LevelSound::_delay)
        .Method("PlaySound", &LevelSound::PlaySound);
}

void LevelSimpleSound::PlaySound() {
    if (!SoundOn()) return;
    if (Hooks().playClip) Hooks().playClip(_sound, _delay, _volume);
}

void LevelSimpleSound::RegisterType() {
    engine::meta::Class<LevelSimpleSound>("LevelSimpleSound")
        .Base<engine::Component>()
        .Field("_sound", &LevelSimpleSound::_sound)
        .Field("_delay", &LevelSimpleSound::_delay)
        .Field("_volume", &LevelSimpleSound::_volume)
        .Method("PlaySound", &LevelSimpleSound::PlaySound);
}

}  // namespace game
