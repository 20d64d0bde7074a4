#pragma once
// Building blocks of the sound generator: oscillators, envelopes, filters, delay and reverb,
// loudness measurement and normalisation. Everything works on float samples at kRate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

/// Interleaved float samples, 1 (effects) or 2 (music) channels.
struct Sound {
    std::string name;
    int channels = 1;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / size_t(channels); }
    float Seconds() const { return float(Frames()) / kRate; }
};

inline size_t ToFrames(float seconds) {
    return size_t(std::max(0.0f, seconds) * kRate + 0.5f);
}
inline float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}
inline float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float GainToDb(float g) {
    return g > 1e-9f ? 20.0f * std::log10(g) : -180.0f;
}

/// Deterministic noise and choices (same sounds on every machine).
class Rng {
public:
    explicit Rng(uint32_t seed) : _s(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return _s;
    }
    float Uniform() { return float(Next() >> 8) / float(1u << 24); }                ///< [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                             ///< [-1, 1)
    int Range(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }  ///< [lo, hi]

private:
    uint32_t _s;
};

/// Phase-accumulating oscillator; the waveform is chosen per sample.
class Osc {
public:
    float Sine(float hz) { return std::sin(kTwoPi * Step(hz)); }
    float Triangle(float hz) {
        const float p = Step(hz);
        return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    }
    /// Band-limited saw (polyBLEP), so high notes do not alias.
    float Saw(float hz) {
        const float dt = hz / kRate;
        const float p = Step(hz);
        return 2.0f * p - 1.0f - Blep(p, dt);
    }
    float Square(float hz) {
        const float dt = hz / kRate;
        const float p = Step(hz);
        float v = p < 0.5f ? 1.0f : -1.0f;
        v += Blep(p, dt);
        float q = p + 0.5f;
        if (q >= 1.0f) q -= 1.0f;
        v -= Blep(q, dt);
        return v;
    }
    void SetPhase(float p) { _phase = p; }

private:
    float Step(float hz) {
        const float p = _phase;
        _phase += hz / kRate;
        _phase -= std::floor(_phase);
        return p;
    }
    static float Blep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    float _phase = 0;
};

/// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
    float At(float t, float hold) const {
        auto held = [&](float x) {
            if (x < attack) return x / attack;
            x -= attack;
            if (x < decay) return 1.0f + (sustain - 1.0f) * (x / decay);
            return sustain;
        };
        if (t < 0) return 0.0f;
        if (t < hold) return held(t);
        const float r = t - hold;
        if (r >= release) return 0.0f;
        return held(hold) * (1.0f - r / release);
    }
    float Length(float hold) const { return hold + release; }
};

/// Exponential decay with a short linear attack: plucks, bells, knocks.
inline float Percussive(float t, float attack, float decaySeconds) {
    if (t < 0) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decaySeconds);
}

/// State-variable filter (Chamberlin, oversampled twice): low, band and high outputs with a
/// cutoff that may change every sample.
class Svf {
public:
    void Set(float hz, float q = 0.707f) {
        hz = std::clamp(hz, 20.0f, 0.2f * kRate);
        _f = 2.0f * std::sin(kPi * hz / (2.0f * kRate));
        _q = 1.0f / std::max(0.5f, q);
    }
    void Process(float x) {
        for (int i = 0; i < 2; ++i) {
            _low += _f * _band;
            _high = x - _low - _q * _band;
            _band += _f * _high;
        }
    }
    float Low(float x) {
        Process(x);
        return _low;
    }
    float Band(float x) {
        Process(x);
        return _band;
    }
    float High(float x) {
        Process(x);
        return _high;
    }

private:
    float _f = 0.1f, _q = 1.4f, _low = 0, _band = 0, _high = 0;
};

/// One-pole low-pass for gentle smoothing.
class OnePole {
public:
    void Set(float hz) { _a = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float operator()(float x) { return _y += _a * (x - _y); }

private:
    float _a = 1, _y = 0;
};

/// Schroeder-Moorer reverb (eight damped combs into four all-passes per channel, the right
/// channel's delays spread a little for width).
class Reverb {
public:
    explicit Reverb(float roomSize = 0.8f, float damping = 0.4f, float spread = 23.0f) {
        static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int kPasses[4] = {556, 441, 341, 225};
        for (int c = 0; c < 2; ++c) {
            const int add = c == 0 ? 0 : int(spread);
            for (int i = 0; i < 8; ++i) _combs[c][i].buf.assign(size_t(kCombs[i] + add), 0.0f);
            for (int i = 0; i < 4; ++i) _passes[c][i].buf.assign(size_t(kPasses[i] + add), 0.0f);
        }
        _feedback = 0.7f + 0.28f * roomSize;
        _damp = damping;
    }
    /// Wet left/right for a mono input.
    void Process(float in, float& outL, float& outR) {
        const float x = in * 0.015f;
        float out[2];
        for (int c = 0; c < 2; ++c) {
            float acc = 0;
            for (auto& comb : _combs[c]) {
                float& cell = comb.buf[comb.pos];
                const float y = cell;
                comb.store = y * (1.0f - _damp) + comb.store * _damp;
                cell = x + comb.store * _feedback;
                if (++comb.pos >= comb.buf.size()) comb.pos = 0;
                acc += y;
            }
            for (auto& ap : _passes[c]) {
                float& cell = ap.buf[ap.pos];
                const float b = cell;
                cell = acc + b * 0.5f;
                acc = b - acc;
                if (++ap.pos >= ap.buf.size()) ap.pos = 0;
            }
            out[c] = acc;
        }
        outL = out[0];
        outR = out[1];
    }

private:
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    Line _combs[2][8];
    Line _passes[2][4];
    float _feedback, _damp;
};

/// Feedback delay line (echo), optionally ping-ponging between channels.
class Echo {
public:
    Echo(float seconds, float feedback) : _buf(ToFrames(seconds) * 2, 0.0f), _feedback(feedback) {}
    void Process(float in, float& outL, float& outR) {
        const size_t frames = _buf.size() / 2;
        float* cell = &_buf[_pos * 2];
        outL = cell[0];
        outR = cell[1];
        // Ping-pong: the left echo feeds the right and the right the left.
        cell[0] = in + outR * _feedback;
        cell[1] = outL * _feedback;
        if (++_pos >= frames) _pos = 0;
    }

private:
    std::vector<float> _buf;
    size_t _pos = 0;
    float _feedback;
};

struct Level {
    float peakDb = -180, rmsDb = -180;
};

inline Level Measure(const std::vector<float>& s) {
    float peak = 0;
    double sum = 0;
    for (float v : s) {
        peak = std::max(peak, std::fabs(v));
        sum += double(v) * v;
    }
    const float rms = s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
    return {GainToDb(peak), GainToDb(rms)};
}

/// Scales to `rmsDb` unless that would push the peak above `peakCeilingDb`; then the peak
/// decides. Every file thus sits at one loudness without ever clipping.
inline void Normalize(std::vector<float>& s, float rmsDb, float peakCeilingDb) {
    const Level l = Measure(s);
    if (l.peakDb <= -170) return;
    const float gainDb = std::min(rmsDb - l.rmsDb, peakCeilingDb - l.peakDb);
    const float g = DbToGain(gainDb);
    for (float& v : s) v *= g;
}

/// Short fades at both ends so no sound starts or stops with a click.
inline void FadeEdges(std::vector<float>& s, int channels, float inSeconds, float outSeconds) {
    const size_t frames = s.size() / size_t(channels);
    const size_t fin = std::min(frames, ToFrames(inSeconds));
    const size_t fout = std::min(frames, ToFrames(outSeconds));
    for (size_t f = 0; f < fin; ++f)
        for (int c = 0; c < channels; ++c) s[f * channels + c] *= float(f) / float(fin);
    for (size_t f = 0; f < fout; ++f)
        for (int c = 0; c < channels; ++c) s[(frames - 1 - f) * channels + c] *= float(f) / float(fout);
}

/// Cuts a mono sound's trailing near-silence (below -66 dBFS) and fades the new end.
inline void TrimTail(std::vector<float>& s) {
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < 5e-4f) --end;
    s.resize(end);
    FadeEdges(s, 1, 0.0f, 0.01f);
}

}  // namespace synth
