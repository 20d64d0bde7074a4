/*
 * Plays a main clip and one-shots through a single mixer emitter per source, created when first
 * needed. The main clip's voice id is kept so it can be stopped, sought and looped; one-shot
 * voices are not remembered and can only be stopped with the whole emitter. Setters store a field
 * and pass it on if the emitter exists, and SyncEmitter pushes all of them before each start. For
 * both ids, 0 means none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/detail/Backend.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

using audio::detail::kSampleRate;
using audio::detail::Mixer;

namespace {
int64_t ToFrames(float seconds) {
    return seconds > 0 ? int64_t(std::llround(double(seconds) * kSampleRate)) : 0;
}
}  // namespace

AudioSource::AudioSource() = default;

// Covers a source whose OnDestroy did not run; OnDestroy zeroes the id, so the emitter is not
// destroyed twice.
AudioSource::~AudioSource() {
    if (_emitter) Mixer::Get().DestroyEmitter(_emitter);
}

uint32_t AudioSource::EnsureEmitter() {
    if (_emitter) return _emitter;
    // Under the silent driver this frame step is what moves the mixer's clock, so it must exist
    // once something can play.
    audio::detail::EnsureFrameHook();
    _emitter = Mixer::Get().CreateEmitter(GroupIndex());
    SyncEmitter();
    return _emitter;
}

int AudioSource::GroupIndex() {
    // Compares names as well as testing for -1, because a loader may write _outputGroup directly
    // without going through SetOutputGroup.
    if (_groupIndex < 0 || _groupIndexFor != _outputGroup) {
        _groupIndex = OutputGroup()->Index();
        _groupIndexFor = _outputGroup;
    }
    return _groupIndex;
}

void AudioSource::SyncEmitter() {
    if (_emitter) Mixer::Get().SetEmitterParams(_emitter, _volume, _mute, _pitch, GroupIndex());
}

void AudioSource::Awake() {
    EnsureEmitter();
}

void AudioSource::OnEnable() {
    // A start requested earlier takes precedence over play-on-awake, so the clip is not started
    // twice. The request is cleared first, since StartMain may store a new one.
    if (_pendingDelay >= 0) {
        const float delay = _pendingDelay;
        _pendingDelay = -1;
        StartMain(delay);
    } else if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (_emitter) Mixer::Get().DestroyEmitter(_emitter);
    _emitter = 0;
    _voice = 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == _clip) return;
    if (_voice) {
        Mixer::Get().StopVoice(_voice);
        _voice = 0;
    }
    _clip = std::move(clip);
    // A stored seek belonged to the old clip.
    _startTime = 0;
}

// Restarts the main clip: its old voice is replaced while one-shots go on. With no clip set, the
// old voice is still stopped and the stored start time is kept.
void AudioSource::StartMain(float delaySeconds) {
    if (!IsActiveAndEnabled()) {
        // Made during a scene load: it becomes enabled when the load's objects do, and starts then.
        if (Enabled() && gameObject() && gameObject()->ActiveInHierarchy() && !IsDestroyPending()) {
            _pendingDelay = delaySeconds;
            return;
        }
        Log::Warning("AudioSource: cannot play a disabled source ({})",
                     gameObject() ? gameObject()->Path() : Name());
        return;
    }
    Mixer& m = Mixer::Get();
    const uint32_t e = EnsureEmitter();
    SyncEmitter();
    if (_voice) m.StopVoice(_voice);
    // The pause belongs to the emitter, so lifting it for the main clip also resumes paused
    // one-shots.
    if (_paused) {
        m.SetEmitterPaused(e, false);
        _paused = false;
    }
    _voice = 0;
    if (!_clip) return;
    audio::detail::VoiceStart start;
    start.loop = _loop;
    start.delayFrames = ToFrames(delaySeconds);
    start.startFrame = double(_startTime) * kSampleRate;
    // Used once: after SetTime(2) and Play, the following Play starts at 0 again.
    _startTime = 0;
    _voice = m.StartVoice(e, _clip->SampleData(), start);
}

void AudioSource::Play() {
    StartMain(0);
}
void AudioSource::PlayDelayed(float seconds) {
    StartMain(std::max(0.0f, seconds));
}

void AudioSource::Pause() {
    if (!_emitter || _paused) return;
    Mixer::Get().SetEmitterPaused(_emitter, true);
    _paused = true;
}

void AudioSource::UnPause() {
    if (!_emitter || !_paused) return;
    Mixer::Get().SetEmitterPaused(_emitter, false);
    _paused = false;
}

void AudioSource::Stop() {
    // Cleared before the emitter check, because a start can be waiting when no emitter exists yet.
    _pendingDelay = -1;
    if (!_emitter) return;
    Mixer& m = Mixer::Get();
    m.StopEmitter(_emitter);
    // Without this, the next one-shot would go to an emitter that is still paused.
    if (_paused) m.SetEmitterPaused(_emitter, false);
    _paused = false;
    _voice = 0;
}

// _voice keeps its id after the clip has ended, so the mixer must be asked whether that voice is
// still active.
bool AudioSource::IsPlaying() const {
    return _voice && !_paused && Mixer::Get().VoiceInfo(_voice).active;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    PlayOneShotDelayed(clip, 0, volumeScale);
}

// Unlike the main clip, a one-shot asked for while disabled is dropped with a warning, not kept
// for later. It does not lift a pause either.
void AudioSource::PlayOneShotDelayed(const AudioClip* clip, float delaySeconds, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled source ({})",
                     gameObject() ? gameObject()->Path() : Name());
        return;
    }
    audio::detail::VoiceStart start;
    start.gain = std::max(0.0f, volumeScale);
    start.delayFrames = ToFrames(delaySeconds);
    const uint32_t e = EnsureEmitter();
    SyncEmitter();
    Mixer::Get().StartVoice(e, clip->SampleData(), start);
}

float AudioSource::Time() const {
    if (!_voice) return _startTime;
    const auto info = Mixer::Get().VoiceInfo(_voice);
    return info.active ? float(info.position / kSampleRate) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    // A voice that is playing or waiting is moved at once; otherwise the time is stored for the
    // next start.
    if (_voice && Mixer::Get().VoiceInfo(_voice).active) {
        Mixer::Get().SeekVoice(_voice, double(seconds) * kSampleRate);
    } else {
        _startTime = seconds;
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_emitter) Mixer::Get().SetEmitterVolume(_emitter, _volume);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_emitter) Mixer::Get().SetEmitterMute(_emitter, _mute);
}

void AudioSource::SetPitch(float pitch) {
    // The lower bound keeps the playback rate above zero: a pitch of 0 or less becomes 0.05.
    _pitch = std::clamp(pitch, 0.05f, 4.0f);
    if (_emitter) Mixer::Get().SetEmitterPitch(_emitter, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) Mixer::Get().SetVoiceLoop(_voice, loop);
}

AudioMixerGroup* AudioSource::OutputGroup() const {
    // An unknown name creates a new group, so a misspelt name in a scene does not fail here.
    return AudioMixerGroup::GetOrCreate(_outputGroup.empty() ? "Effects" : _outputGroup);
}

void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    _outputGroup = group ? group->Name() : "Effects";
    // GroupIndex notices the changed name and looks the index up afresh.
    if (_emitter) Mixer::Get().SetEmitterGroup(_emitter, GroupIndex());
}

}  // namespace engine
