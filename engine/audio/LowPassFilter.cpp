#include "engine/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void LowPassFilter::SetCutoff(float hz, int sampleRate) {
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
    _b0 = (1.0f - cosW) * 0.5f / a0;
    _b1 = (1.0f - cosW) / a0;
    _b2 = _b0;
    _a1 = -2.0f * cosW / a0;
    _a2 = (1.0f - alpha) / a0;
}

void LowPassFilter::Process(float* samples, int frames, int channels) {
    if (IsOpen()) return;
    channels = std::clamp(channels, 1, 2);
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
