#pragma once
// The software mixer behind every source, group and music track. Plain C++ (no SDL): the device
// backend pulls rendered blocks from it on the audio thread, the silent driver only advances it
// by frame time, and both paths share the same voice bookkeeping so positions, ends, delays and
// ramps behave identically with or without a sound card.
//
// Everything here is guarded by one mutex; calls are short (no allocation on the hot paths once
// the voice table has grown).
#include "engine/audio/LowPassFilter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio::detail {

class OggStreamReader;

/// Mixer output rate; clips are converted to it when they are decoded.
constexpr int kSampleRate = 44100;

/// Decoded samples of a clip: 16-bit, interleaved, 1 or 2 channels at kSampleRate. A clip whose
/// samples are not in memory (a long track under the silent driver, or one that failed to
/// decode when it was played) keeps only its length: its voices run their course in silence.
/// A streamed clip (long Ogg Vorbis music) names its file instead: each voice playing it on a
/// sound device decodes a window of it at a time.
struct ClipData {
    int channels = 1;
    int64_t frames = 0;
    std::vector<int16_t> samples;
    std::string streamFile;
    int64_t Frames() const { return frames; }
    bool HasSamples() const { return int64_t(samples.size()) >= frames * channels; }
    /// Sets `frames` from the samples held.
    void CountFrames() { frames = channels > 0 ? int64_t(samples.size()) / channels : 0; }
};
using ClipPtr = std::shared_ptr<const ClipData>;

using VoiceId = uint64_t;    ///< 0 is none; never reused
using EmitterId = uint32_t;  ///< 0 is none; never reused

struct VoiceStart {
    float gain = 1.0f;  ///< the voice's own scale (one-shot volume, music track level)
    bool loop = false;
    int64_t delayFrames = 0;  ///< output frames to wait before the first sample
    double startFrame = 0;    ///< position in the clip to start from
};

struct VoiceState {
    bool active = false;   ///< scheduled or sounding
    bool delayed = false;  ///< still waiting for its start
    double position = 0;   ///< frames into the clip
    float gain = 0;        ///< current own gain (follows ramps)
};

class Mixer {
public:
    static Mixer& Get();

    Mixer();
    ~Mixer();

    // Emitters: what an AudioSource (or the music player) owns. Their volume, mute, pitch,
    // pause and group apply to every voice they play.
    EmitterId CreateEmitter(int group);
    /// Stops every voice of the emitter and forgets it.
    void DestroyEmitter(EmitterId e);
    void SetEmitterVolume(EmitterId e, float volume);
    void SetEmitterMute(EmitterId e, bool mute);
    void SetEmitterPitch(EmitterId e, float pitch);
    void SetEmitterPaused(EmitterId e, bool paused);
    void SetEmitterGroup(EmitterId e, int group);
    /// All of the above but pause in one call (sources refresh before each start).
    void SetEmitterParams(EmitterId e, float volume, bool mute, float pitch, int group);
    /// Stops every voice of the emitter.
    void StopEmitter(EmitterId e);

    // Voices
    VoiceId StartVoice(EmitterId e, ClipPtr clip, const VoiceStart& start);
    void StopVoice(VoiceId v);
    VoiceState VoiceInfo(VoiceId v) const;
    void SetVoiceLoop(VoiceId v, bool loop);
    void SeekVoice(VoiceId v, double frame);
    /// Moves the voice's own gain linearly to `target` over `frames` of its playback; with
    /// `stopAtEnd` the voice ends when the ramp does.
    void RampVoice(VoiceId v, float target, int64_t frames, bool stopAtEnd);
    size_t ActiveVoiceCount() const;

    // Groups: a flat set of submixes that all feed the master group (index 0).
    int CreateGroup(const std::string& name);
    int FindGroup(const std::string& name) const;
    std::string GroupName(int group) const;
    void SetGroupVolume(int group, float volume, int64_t rampFrames);
    float GroupVolume(int group) const;
    void SetGroupMute(int group, bool mute);
    bool GroupMute(int group) const;
    /// Ramps the group's low-pass cutoff (log-frequency) to `hz` over `rampFrames`.
    void SetGroupCutoff(int group, float hz, int64_t rampFrames);
    float GroupCutoff(int group) const;

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    void SetPaused(bool paused);
    bool Paused() const;

    /// Renders `frames` stereo frames (interleaved floats, clamped to [-1, 1]) and advances.
    void Render(float* out, int frames);
    /// Advances every voice, ramp and delay by `frames` without producing sound.
    void Advance(int64_t frames);

    /// Stops every voice and emitter and restores groups to full volume, unmuffled.
    void ResetForTests();

private:
    struct Emitter {
        EmitterId id = 0;
        int group = 0;
        float volume = 1, pitch = 1;
        bool mute = false, paused = false;
        float renderedGain = -1;  // gain used at the end of the last block (smooths steps)
    };
    struct Voice {
        VoiceId id = 0;
        EmitterId emitter = 0;
        ClipPtr clip;
        double position = 0;
        int64_t delay = 0;
        float gain = 1;
        float rampStep = 0;
        int64_t rampLeft = 0;
        float rampTarget = 1;
        bool stopAtRampEnd = false;
        bool loop = false;
        bool finished = false;
        std::unique_ptr<OggStreamReader> stream;  // opened on the first render of a streamed clip
        bool streamFailed = false;
        Voice();
        Voice(Voice&&) noexcept;
        Voice& operator=(Voice&&) noexcept;
        ~Voice();
    };
    struct Group {
        std::string name;
        float volume = 1, volumeStep = 0, volumeTarget = 1;
        int64_t volumeLeft = 0;
        bool mute = false;
        float cutoff = LowPassFilter::kOpenHz;
        float cutoffLogStep = 0, cutoffTarget = LowPassFilter::kOpenHz;
        int64_t cutoffLeft = 0;
        LowPassFilter filter;
        std::vector<float> buffer;
        float renderedGain = -1;
    };

    Emitter* FindEmitter(EmitterId e);
    const Emitter* FindEmitter(EmitterId e) const;
    Voice* FindVoice(VoiceId v);
    const Voice* FindVoice(VoiceId v) const;
    /// Advances one voice by n output frames; returns false when it ended.
    bool StepVoice(Voice& voice, const Emitter& emitter, int64_t n);
    void StepGroup(Group& g, int64_t n);
    void RemoveFinished();

    mutable std::mutex _mutex;
    std::vector<Emitter> _emitters;
    std::vector<Voice> _voices;
    std::vector<Group> _groups;
    std::vector<float> _scratch;
    VoiceId _nextVoice = 1;
    EmitterId _nextEmitter = 1;
    float _masterVolume = 1;
    float _renderedMaster = -1;
    bool _paused = false;
    bool _warnedFull = false;
};

}  // namespace engine::audio::detail
