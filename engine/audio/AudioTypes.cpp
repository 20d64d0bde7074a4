/*
 * Describes the two audio components to the type registry and connects sound files to the asset
 * database. RegisterTypes is the entry point: it registers AudioSource and AudioListener, then
 * adds an AudioClip loader that passes each file found to AudioClip::LoadFile.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {

// Fields are bound as member pointers, so a value written through the registry bypasses setters
// such as SetVolume; SyncEmitter later pushes it to the mixer. The "PlayOneShot" entry binds
// DesignerPlayOneShot, which takes just a clip and leaves the volume scale at 1.
void AudioSource::RegisterType() {
    meta::Class<AudioSource>("AudioSource")
        .Base<Component>()
        .Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_mute", &AudioSource::_mute)
        .Field("_pitch", &AudioSource::_pitch)
        .Field("_loop", &AudioSource::_loop)
        .Field("_playOnAwake", &AudioSource::_playOnAwake)
        .Field("_outputGroup", &AudioSource::_outputGroup)
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot", &AudioSource::DesignerPlayOneShot)
        .Method("SetVolume", &AudioSource::SetVolume)
        .Method("SetMute", &AudioSource::SetMute)
        .Method("SetLoop", &AudioSource::SetLoop);
}

void AudioListener::RegisterType() {
    meta::Class<AudioListener>("AudioListener").Base<Component>();
}

namespace audio {

void RegisterTypes() {
    AudioSource::RegisterType();
    AudioListener::RegisterType();
    AssetDatabase& db = AssetDatabase::Get();
    // The check keeps a loader that is already registered, so a repeated call does not add a
    // second one.
    if (!db.HasLoader(typeid(AudioClip))) {
        // An undecodable file still loads, as an empty clip that plays silence (logged once).
        db.RegisterLoader<AudioClip>("AudioClip", {".wav", ".ogg"},
                                     [](const AssetFile& f, std::string&) -> std::shared_ptr<AudioClip> {
                                         return AudioClip::LoadFile(f.path, f.file.string());
                                     });
        // A missing file does not stop the scene either: the clip logs its name once and is silent.
        db.SetLoaderAcceptsMissing(typeid(AudioClip));
    }
}

}  // namespace audio

}  // namespace engine
