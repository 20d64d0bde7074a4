/*
 * Muffles interleaved float samples in place with a second-order low-pass. SetCutoff turns a
 * frequency into five coefficients, and Process runs them over a block, carrying two state words
 * per channel into the next call. At kOpenHz Process leaves the samples alone, so SetCutoff clears
 * the state on crossing that boundary in either direction.
 */
#include "engine/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void LowPassFilter::SetCutoff(float hz, int sampleRate) {
    // At 44100 this is 19845 Hz, so a request for 19900 is designed at 19845 while Cutoff() still
    // returns 19900.
    const float nyquistGuard = 0.45f * float(sampleRate);
    hz = std::clamp(hz, 20.0f, kOpenHz);
    if (hz >= kOpenHz) {
        if (!IsOpen()) Reset();
        _cutoff = kOpenHz;
        return;
    }
    if (IsOpen()) Reset();
    _cutoff = hz;
    // Bilinear-transformed Butterworth section (Q = 1/sqrt 2).
    const float f = std::min(hz, nyquistGuard);
    const float w0 = 2.0f * 3.14159265358979f * f / float(sampleRate);
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * 0.70710678f);
    const float a0 = 1.0f + alpha;
    // Dividing by a0 scales the leading feedback term to 1. The three b terms then sum to 1 + _a1
    // + _a2, so a constant signal keeps its level.
    _b0 = (1.0f - cosW) * 0.5f / a0;
    _b1 = (1.0f - cosW) / a0;
    _b2 = _b0;
    _a1 = -2.0f * cosW / a0;
    _a2 = (1.0f - alpha) / a0;
}

void LowPassFilter::Process(float* samples, int frames, int channels) {
    if (IsOpen()) return;
    channels = std::clamp(channels, 1, 2);
    if (channels == 2) {
        // Both channels in one pass: two independent chains hide each other's latency.
        float l1 = _z1[0], l2 = _z2[0], r1 = _z1[1], r2 = _z2[1];
        for (int i = 0; i < frames; ++i) {
            const float xl = samples[i * 2], xr = samples[i * 2 + 1];
            const float yl = _b0 * xl + l1, yr = _b0 * xr + r1;
            // The new l1 needs the old l2, so l2 is updated after it; the same holds for r1 and
            // r2.
            l1 = _b1 * xl - _a1 * yl + l2;
            r1 = _b1 * xr - _a1 * yr + r2;
            l2 = _b2 * xl - _a2 * yl;
            r2 = _b2 * xr - _a2 * yr;
            samples[i * 2] = yl;
            samples[i * 2 + 1] = yr;
        }
        auto flush = [](float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; };
        _z1 = {flush(l1), flush(r1)};
        _z2 = {flush(l2), flush(r2)};
        return;
    }
    for (int c = 0; c < channels; ++c) {
        float z1 = _z1[c], z2 = _z2[c];
        float* s = samples + c;
        for (int i = 0; i < frames; ++i, s += channels) {
            // Transposed direct form II: two state words per channel.
            const float x = *s;
            const float y = _b0 * x + z1;
            z1 = _b1 * x - _a1 * y + z2;
            z2 = _b2 * x - _a2 * y;
            *s = y;
        }
        // Keep denormals out of the feedback path during long silences.
        _z1[c] = std::fabs(z1) < 1e-20f ? 0.0f : z1;
        _z2[c] = std::fabs(z2) < 1e-20f ? 0.0f : z2;
    }
}

void LowPassFilter::Reset() {
    _z1 = {};
    _z2 = {};
}

}  // namespace engine::audio
