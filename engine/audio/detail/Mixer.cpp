/*
 * Mixes playing voices into stereo blocks, or only moves them through time when nothing is heard.
 * A voice belongs to an emitter, which supplies volume, mute, pitch and pause and names a group;
 * groups feed group 0, and the master volume comes last. Render produces sound and Advance does
 * not, but both move voices with StepVoice and groups with StepGroup, so positions, fades and
 * endings follow the same rules. Public calls lock _mutex, while the private Find, Step and
 * RemoveFinished helpers take no lock and rely on the caller holding it.
 */
#include "engine/audio/detail/Mixer.h"

#include "engine/audio/detail/OggVorbis.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio::detail {

namespace {
constexpr int kSubBlock = 64;  // frames between cutoff and group-gain updates
// Upper limit on stored voices, counting delayed and paused ones; StartVoice drops new sounds
// beyond it.
constexpr size_t kMaxVoices = 256;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

Mixer& Mixer::Get() {
    // Immortal: sources may be torn down during static destruction.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

Mixer::Voice::Voice() = default;
Mixer::Voice::Voice(Voice&&) noexcept = default;
Mixer::Voice& Mixer::Voice::operator=(Voice&&) noexcept = default;
Mixer::Voice::~Voice() = default;

Mixer::Mixer() {
    // Room reserved up front, so the first 64 voices and emitters do not make the arrays grow
    // while the lock is held.
    _voices.reserve(64);
    _emitters.reserve(64);
    // Master must be created first: index 0 is the fallback for invalid group numbers and the bus
    // that Render mixes the other groups into.
    _groups.emplace_back().name = "Master";
}

Mixer::~Mixer() = default;

// ---- emitters ------------------------------------------------------------------------------

EmitterId Mixer::CreateEmitter(int group) {
    std::lock_guard lock(_mutex);
    Emitter e;
    e.id = _nextEmitter++;
    // An unknown group number falls back to Master, so the emitter is still heard.
    e.group = (group >= 0 && group < int(_groups.size())) ? group : 0;
    _emitters.push_back(e);
    return e.id;
}

// Removes the emitter's voices along with it, under one lock, so no voice is left pointing at an
// id that no longer exists.
void Mixer::DestroyEmitter(EmitterId e) {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.emitter == e) v.finished = true;
    RemoveFinished();
    std::erase_if(_emitters, [e](const Emitter& x) { return x.id == e; });
}

// Linear search without locking. The pointer is good only while the caller holds the lock and
// _emitters is unchanged.
Mixer::Emitter* Mixer::FindEmitter(EmitterId e) {
    for (auto& x : _emitters)
        if (x.id == e) return &x;
    return nullptr;
}
const Mixer::Emitter* Mixer::FindEmitter(EmitterId e) const {
    for (auto& x : _emitters)
        if (x.id == e) return &x;
    return nullptr;
}

void Mixer::SetEmitterVolume(EmitterId e, float volume) {
    std::lock_guard lock(_mutex);
    if (auto* x = FindEmitter(e)) x->volume = Clamp01(volume);
}
void Mixer::SetEmitterMute(EmitterId e, bool mute) {
    std::lock_guard lock(_mutex);
    if (auto* x = FindEmitter(e)) x->mute = mute;
}
void Mixer::SetEmitterPitch(EmitterId e, float pitch) {
    std::lock_guard lock(_mutex);
    // The lower limit keeps the position moving forward; at pitch 0 a voice that does not loop
    // would never reach its end.
    if (auto* x = FindEmitter(e)) x->pitch = std::clamp(pitch, 0.05f, 4.0f);
}
void Mixer::SetEmitterPaused(EmitterId e, bool paused) {
    std::lock_guard lock(_mutex);
    if (auto* x = FindEmitter(e)) x->paused = paused;
}
void Mixer::SetEmitterGroup(EmitterId e, int group) {
    std::lock_guard lock(_mutex);
    if (auto* x = FindEmitter(e)) x->group = (group >= 0 && group < int(_groups.size())) ? group : 0;
}
// Sets the four values under one lock, so a block is never rendered with some of them new and
// others old.
void Mixer::SetEmitterParams(EmitterId e, float volume, bool mute, float pitch, int group) {
    std::lock_guard lock(_mutex);
    if (auto* x = FindEmitter(e)) {
        x->volume = Clamp01(volume);
        x->mute = mute;
        x->pitch = std::clamp(pitch, 0.05f, 4.0f);
        x->group = (group >= 0 && group < int(_groups.size())) ? group : 0;
    }
}

void Mixer::StopEmitter(EmitterId e) {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.emitter == e) v.finished = true;
    RemoveFinished();
}

// ---- voices --------------------------------------------------------------------------------

VoiceId Mixer::StartVoice(EmitterId e, ClipPtr clip, const VoiceStart& start) {
    std::lock_guard lock(_mutex);
    // An id of 0 means that no voice was started, either because the emitter is unknown or because
    // the voice limit is reached.
    if (!FindEmitter(e)) return 0;
    if (_voices.size() >= kMaxVoices) {
        // _warnedFull limits this to a single log line, however many sounds are dropped later.
        if (!_warnedFull) Log::Warning("Audio: {} voices are sounding; new sounds are dropped", kMaxVoices);
        _warnedFull = true;
        return 0;
    }
    Voice v;
    v.id = _nextVoice++;
    v.emitter = e;
    // A missing clip still gets a voice (silent, zero length) so callers see consistent state.
    v.clip = std::move(clip);
    // Only negative gain is cut off. A gain above 1 is kept, and Render limits the finished mix
    // instead.
    v.gain = std::max(0.0f, start.gain);
    v.rampTarget = v.gain;
    v.loop = start.loop;
    v.delay = std::max<int64_t>(0, start.delayFrames);
    const int64_t frames = v.clip ? v.clip->Frames() : 0;
    // The start is held to the last frame: for a 1000-frame clip, a request for 1500 starts at
    // 999. An empty clip starts at 0.
    v.position = std::clamp(start.startFrame, 0.0, double(std::max<int64_t>(frames - 1, 0)));
    // The id returned here matches no stored voice, so later calls with it find nothing and do
    // nothing.
    if (frames == 0 && v.delay == 0) return v.id;  // silence that ends at once
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

Mixer::Voice* Mixer::FindVoice(VoiceId id) {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::FindVoice(VoiceId id) const {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

// Cuts the voice at once, with no fade; RampVoice with stopAtEnd gives a gradual stop.
void Mixer::StopVoice(VoiceId id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
}

VoiceState Mixer::VoiceInfo(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const auto* v = FindVoice(id);
    // A voice that has ended and an id that never existed look the same to the caller: both give
    // the default state.
    if (!v || v->finished) return {};
    return {true, v->delay > 0, v->position, v->gain};
}

void Mixer::SetVoiceLoop(VoiceId id, bool loop) {
    std::lock_guard lock(_mutex);
    if (auto* v = FindVoice(id)) v->loop = loop;
}

// Moves the playback position only, held to the clip's last frame; a start delay or fade in
// progress carries on unchanged.
void Mixer::SeekVoice(VoiceId id, double frame) {
    std::lock_guard lock(_mutex);
    if (auto* v = FindVoice(id)) {
        const double len = v->clip ? double(v->clip->Frames()) : 0.0;
        v->position = std::clamp(frame, 0.0, std::max(0.0, len - 1.0));
    }
}

// Starts a fade from the gain the voice has now, replacing any earlier fade, so reversing one
// midway causes no jump. Going from 0.8 to 0 over 400 frames gives a step of -0.002 per frame.
// With no frames to fade over, the target applies immediately and stopAtEnd removes the voice at
// once.
void Mixer::RampVoice(VoiceId id, float target, int64_t frames, bool stopAtEnd) {
    std::lock_guard lock(_mutex);
    auto* v = FindVoice(id);
    if (!v) return;
    target = std::max(0.0f, target);
    v->stopAtRampEnd = stopAtEnd;
    v->rampTarget = target;
    if (frames <= 0) {
        v->gain = target;
        v->rampLeft = 0;
        if (stopAtEnd) v->finished = true;
        RemoveFinished();
        return;
    }
    v->rampLeft = frames;
    v->rampStep = (target - v->gain) / float(frames);
}

size_t Mixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

// Moves a voice on by n output frames without touching samples: the delay is used up first, and
// what remains drives the fade and the position. With a delay of 100, n of 256 and pitch 2, 156
// frames are left and the position moves by 312. A false result means the voice has ended; the
// finished flag records this for RemoveFinished.
bool Mixer::StepVoice(Voice& v, const Emitter& e, int64_t n) {
    if (v.finished) return false;
    if (v.delay > 0) {
        const int64_t d = std::min(v.delay, n);
        v.delay -= d;
        n -= d;
    }
    if (n <= 0) return true;
    if (v.rampLeft > 0) {
        const int64_t k = std::min(v.rampLeft, n);
        v.gain += v.rampStep * float(k);
        v.rampLeft -= k;
        if (v.rampLeft == 0) {
            // Landing exactly on the target removes the rounding error built up by the repeated
            // steps.
            v.gain = v.rampTarget;
            if (v.stopAtRampEnd) {
                v.finished = true;
                return false;
            }
        }
    }
    const double len = v.clip ? double(v.clip->Frames()) : 0.0;
    v.position += double(n) * double(e.pitch);
    // A loop carries the overshoot over, so timing does not drift: position 1212 in a 1000-frame
    // clip becomes 212. The len check keeps an empty clip out of fmod and ends it, even when it is
    // set to loop.
    if (v.position >= len) {
        if (v.loop && len > 0) {
            v.position = std::fmod(v.position, len);
        } else {
            v.finished = true;
            return false;
        }
    }
    return true;
}

void Mixer::RemoveFinished() {
    std::erase_if(_voices, [](const Voice& v) { return v.finished; });
}

// ---- groups --------------------------------------------------------------------------------

int Mixer::CreateGroup(const std::string& name) {
    // Asking for an existing name returns its index. Groups are only ever appended, so an index
    // stays valid once given out.
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].name == name) return int(i);
    _groups.emplace_back().name = name;
    return int(_groups.size()) - 1;
}

int Mixer::FindGroup(const std::string& name) const {
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].name == name) return int(i);
    return -1;
}

std::string Mixer::GroupName(int group) const {
    std::lock_guard lock(_mutex);
    return (group >= 0 && group < int(_groups.size())) ? _groups[group].name : std::string();
}

void Mixer::SetGroupVolume(int group, float volume, int64_t rampFrames) {
    std::lock_guard lock(_mutex);
    if (group < 0 || group >= int(_groups.size())) return;
    Group& g = _groups[group];
    g.volumeTarget = Clamp01(volume);
    if (rampFrames <= 0) {
        g.volume = g.volumeTarget;
        g.volumeLeft = 0;
    } else {
        g.volumeLeft = rampFrames;
        g.volumeStep = (g.volumeTarget - g.volume) / float(rampFrames);
    }
}

// Gives the level at this moment, which during a ramp lies between the old volume and the target.
float Mixer::GroupVolume(int group) const {
    std::lock_guard lock(_mutex);
    return (group >= 0 && group < int(_groups.size())) ? _groups[group].volume : 0.0f;
}

void Mixer::SetGroupMute(int group, bool mute) {
    std::lock_guard lock(_mutex);
    if (group >= 0 && group < int(_groups.size())) _groups[group].mute = mute;
}

bool Mixer::GroupMute(int group) const {
    std::lock_guard lock(_mutex);
    return group >= 0 && group < int(_groups.size()) && _groups[group].mute;
}

void Mixer::SetGroupCutoff(int group, float hz, int64_t rampFrames) {
    std::lock_guard lock(_mutex);
    if (group < 0 || group >= int(_groups.size())) return;
    Group& g = _groups[group];
    // The floor of 20 also keeps the logarithms used by the ramp finite.
    g.cutoffTarget = std::clamp(hz, 20.0f, LowPassFilter::kOpenHz);
    if (rampFrames <= 0) {
        g.cutoff = g.cutoffTarget;
        g.cutoffLeft = 0;
    } else {
        // Ramp in log-frequency so the sweep sounds even from top to bottom.
        g.cutoffLeft = rampFrames;
        // Equal steps in the logarithm are equal ratios in Hz: halfway from 20000 to 200 the
        // cutoff is 2000, not 10100.
        g.cutoffLogStep = (std::log(g.cutoffTarget) - std::log(g.cutoff)) / float(rampFrames);
    }
}

float Mixer::GroupCutoff(int group) const {
    std::lock_guard lock(_mutex);
    return (group >= 0 && group < int(_groups.size())) ? _groups[group].cutoff : LowPassFilter::kOpenHz;
}

// Moves the volume and cutoff ramps on by n frames, landing exactly on each target at the end.
// Advance passes its whole span, Render one sub-block at a time.
void Mixer::StepGroup(Group& g, int64_t n) {
    if (g.volumeLeft > 0) {
        const int64_t k = std::min(g.volumeLeft, n);
        g.volume += g.volumeStep * float(k);
        g.volumeLeft -= k;
        if (g.volumeLeft == 0) g.volume = g.volumeTarget;
    }
    if (g.cutoffLeft > 0) {
        const int64_t k = std::min(g.cutoffLeft, n);
        g.cutoff = std::exp(std::log(g.cutoff) + g.cutoffLogStep * float(k));
        g.cutoffLeft -= k;
        if (g.cutoffLeft == 0) g.cutoff = g.cutoffTarget;
    }
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = Clamp01(volume);
}
float Mixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}
// While paused, Advance and Render both return early, so positions, delays and fades all hold
// still and resume from the same point.
void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}
bool Mixer::Paused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

// ---- advancing -----------------------------------------------------------------------------

void Mixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    if (_paused) return;
    for (auto& v : _voices) {
        const Emitter* e = FindEmitter(v.emitter);
        if (!e) {
            v.finished = true;
            continue;
        }
        // Voices of a paused emitter are not stepped, so their delays and fades wait too.
        if (!e->paused) StepVoice(v, *e, frames);
    }
    RemoveFinished();
    for (auto& g : _groups) StepGroup(g, frames);
}

void Mixer::Render(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer hands back silence rather than old buffer
    // contents.
    std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
    std::lock_guard lock(_mutex);
    if (_paused || frames <= 0) return;

    for (auto& g : _groups) {
        g.buffer.assign(size_t(frames) * 2, 0.0f);
    }

    for (auto& v : _voices) {
        const Emitter* e = FindEmitter(v.emitter);
        if (!e) {
            v.finished = true;
            continue;
        }
        if (e->paused) continue;
        float* dst = _groups[size_t(e->group) < _groups.size() ? e->group : 0].buffer.data();

        // Emitter volume changes glide across the block instead of stepping (no zipper noise
        // when game code fades a source frame by frame).
        const float target = e->mute ? 0.0f : e->volume;
        // A negative renderedGain means there is no previous block to glide from, so the gain
        // starts directly at the target.
        const float from = e->renderedGain < 0 ? target : e->renderedGain;
        const float gainStep = (target - from) / float(frames);

        const ClipData* clip = v.clip && v.clip->HasSamples() ? v.clip.get() : nullptr;
        OggStreamReader* stream = nullptr;
        // streamFailed stops a file that would not open from being tried again on each block. Such
        // a voice stays silent, but StepVoice still moves it to its end.
        if (!clip && v.clip && !v.clip->streamFile.empty() && !v.streamFailed) {
            if (!v.stream) v.stream = OggStreamReader::Open(v.clip->streamFile, v.clip->channels, kSampleRate);
            v.streamFailed = !v.stream;
            stream = v.stream.get();
        }
        const int64_t len = clip || stream ? v.clip->Frames() : 0;
        const int channels = clip || stream ? v.clip->channels : 1;
        const int16_t* data = clip ? clip->samples.data() : nullptr;
        // The loop works on copies and leaves the voice itself alone, because StepVoice advances
        // it over the same frames afterwards; writing these back as well would count the block
        // twice.
        double pos = v.position;
        int64_t delay = v.delay;
        float gain = v.gain;
        int64_t rampLeft = v.rampLeft;
        constexpr float kScale = 1.0f / 32768.0f;
        static constexpr int16_t kSilence[2] = {0, 0};

        // One loop for samples in memory and for a stream; frameAt gives frame i's samples.
        auto mix = [&](auto&& frameAt) {
            for (int i = 0; i < frames && len > 0; ++i) {
                if (delay > 0) {
                    --delay;
                    continue;
                }
                const int64_t i0 = int64_t(pos);
                const float frac = float(pos - double(i0));
                int64_t i1 = i0 + 1;
                // Past the last frame, a loop blends into frame 0 and any other voice into
                // silence. In a 100-frame clip at position 99.5, the result is halfway between
                // frame 99 and that neighbour.
                if (i1 >= len) i1 = v.loop ? 0 : -1;
                // Read frame i0 before i1: a stream may refill its window for i1.
                const int16_t* a = frameAt(i0);
                const float a0 = a[0], a1 = channels == 2 ? a[1] : a[0];
                const int16_t* b = i1 >= 0 ? frameAt(i1) : kSilence;
                const float b0 = i1 >= 0 ? b[0] : 0.0f, b1 = i1 >= 0 ? (channels == 2 ? b[1] : b[0]) : 0.0f;
                const float l = (a0 + (b0 - a0) * frac) * kScale;
                const float r = (a1 + (b1 - a1) * frac) * kScale;
                const float g = gain * (from + gainStep * float(i));
                dst[i * 2] += l * g;
                dst[i * 2 + 1] += r * g;

                if (rampLeft > 0) {
                    gain += v.rampStep;
                    if (--rampLeft == 0) {
                        gain = v.rampTarget;
                        // The rest of the block stays silent for this voice, and StepVoice then
                        // marks it finished.
                        if (v.stopAtRampEnd) break;
                    }
                }
                pos += e->pitch;
                if (pos >= double(len)) {
                    if (!v.loop) break;
                    pos = std::fmod(pos, double(len));
                }
            }
        };
        if (stream) {
            mix([stream](int64_t f) {
                const int16_t* p = stream->Frame(f);
                return p ? p : kSilence;
            });
        } else {
            mix([data, channels](int64_t f) { return data + f * channels; });
        }
        // The bookkeeping itself is the same step the silent driver takes.
        StepVoice(v, *e, frames);
    }
    // Updated after the voice loop, not inside it, because voices sharing an emitter must all
    // glide from the same starting gain.
    for (auto& e : _emitters) e.renderedGain = e.mute ? 0.0f : e.volume;
    RemoveFinished();

    // Submixes: muffle filter and group gain per sub-block, then into the master group.
    auto processGroup = [frames, this](Group& g) {
        float* buf = g.buffer.data();
        // Short sub-blocks let a cutoff ramp move in small steps: a 256-frame block updates the
        // filter up to four times.
        for (int s = 0; s < frames; s += kSubBlock) {
            const int n = std::min(kSubBlock, frames - s);
            StepGroup(g, n);
            if (g.filter.Cutoff() != g.cutoff) g.filter.SetCutoff(g.cutoff, kSampleRate);
            g.filter.Process(buf + s * 2, n, 2);
            const float target = g.mute ? 0.0f : g.volume;
            const float from = g.renderedGain < 0 ? target : g.renderedGain;
            const float step = (target - from) / float(n);
            for (int i = 0; i < n; ++i) {
                const float gg = from + step * float(i);
                buf[(s + i) * 2] *= gg;
                buf[(s + i) * 2 + 1] *= gg;
            }
            g.renderedGain = target;
        }
    };
    float* master = _groups[0].buffer.data();
    // Master is processed last, once the other groups have been added to it, so its muffle and
    // volume act on the whole mix.
    for (size_t gi = 1; gi < _groups.size(); ++gi) {
        processGroup(_groups[gi]);
        const float* buf = _groups[gi].buffer.data();
        for (int i = 0; i < frames * 2; ++i) master[i] += buf[i];
    }
    processGroup(_groups[0]);

    const float from = _renderedMaster < 0 ? _masterVolume : _renderedMaster;
    const float step = (_masterVolume - from) / float(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = from + step * float(i);
        // Limiting to [-1, 1] keeps FillDevice's conversion to 16-bit samples within range when
        // loud voices add up.
        out[i * 2] = std::clamp(master[i * 2] * g, -1.0f, 1.0f);
        out[i * 2 + 1] = std::clamp(master[i * 2 + 1] * g, -1.0f, 1.0f);
    }
    _renderedMaster = _masterVolume;
}

// Drops the voices and restores group and master levels, but keeps emitters and groups so ids and
// indices held elsewhere still work. The gains of -1 make the next block start at its target
// without a glide.
void Mixer::ResetForTests() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    for (auto& e : _emitters) e.renderedGain = -1;
    for (auto& g : _groups) {
        g.volume = g.volumeTarget = 1;
        g.volumeLeft = 0;
        g.mute = false;
        g.cutoff = g.cutoffTarget = LowPassFilter::kOpenHz;
        g.cutoffLeft = 0;
        g.filter.SetCutoff(LowPassFilter::kOpenHz, kSampleRate);
        g.renderedGain = -1;
    }
    _masterVolume = 1;
    _renderedMaster = -1;
    _paused = false;
}

}  // namespace engine::audio::detail
