#pragma once
// A component that plays clips: one main clip (play, pause, stop, loop, seek) and any number of
// one-shots on top. Volume, mute, pitch and pause apply to the main clip and the one-shots alike;
// disabling or destroying the source stops everything it plays.
//
//   auto* src = go->AddComponent<AudioSource>();
//   src->SetClip(AudioClip::Load("audio/drag"));
//   src->SetLoop(true);
//   src->Play();
//   src->PlayOneShot(AudioClip::Load("audio/pickup").get(), 0.6f);
//
// Pitch resamples (0.05..4), so it changes both speed and length as heard. Sound is not
// spatialised: position does not pan or attenuate.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const char* TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// Changes the main clip; a playing clip stops.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Starts the main clip from the beginning (or from the time set while stopped).
    void Play();
    /// Starts the main clip after `seconds` of playback time; IsPlaying is true while it waits.
    void PlayDelayed(float seconds);
    /// Pauses the main clip and the one-shots; UnPause resumes where they were.
    void Pause();
    void UnPause();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// True while the main clip plays or waits to start (false when paused or ended).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

    /// Plays a clip once on top of whatever plays, at `volumeScale` x the source volume.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    /// Same, starting after `delaySeconds` of playback time.
    void PlayOneShotDelayed(const AudioClip* clip, float delaySeconds, float volumeScale = 1.0f);

    /// Playback position of the main clip in seconds.
    float Time() const;
    void SetTime(float seconds);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    /// Play the clip each time the source becomes enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    /// The mixer group it plays through (Effects by default).
    AudioMixerGroup* OutputGroup() const;
    void SetOutputGroup(AudioMixerGroup* group);

    /// Type-registry entry for scene files.
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint32_t EnsureEmitter();
    /// Pushes the fields to the mixer (a loader may have written them directly).
    void SyncEmitter();
    int GroupIndex();
    void StartMain(float delaySeconds);
    void DesignerPlayOneShot(std::shared_ptr<AudioClip> clip) { PlayOneShot(clip.get()); }

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    std::string _outputGroup = "Effects";

    uint32_t _emitter = 0;
    uint64_t _voice = 0;
    bool _paused = false;
    float _startTime = 0.0f;  // seek asked for while stopped
    float _pendingDelay = -1;  // a start asked for before OnEnable ran (>= 0: its delay)
    int _groupIndex = -1;     // mixer index of _outputGroup, looked up once per name
    std::string _groupIndexFor;
};

}  // namespace engine
