#pragma once
// Second-order low-pass (Butterworth biquad) over interleaved float frames. Mixer groups use it
// to muffle their submix; its cutoff may change between blocks without clicks.
#include <array>

namespace engine::audio {

class LowPassFilter {
public:
    /// At or above this cutoff the filter is bypassed.
    static constexpr float kOpenHz = 20000.0f;

    /// Sets the cutoff; the state is kept so a ramping cutoff stays smooth.
    void SetCutoff(float hz, int sampleRate);
    float Cutoff() const { return _cutoff; }
    bool IsOpen() const { return _cutoff >= kOpenHz; }

    /// Filters `frames` interleaved frames of `channels` (1 or 2) in place.
    void Process(float* samples, int frames, int channels);
    /// Clears the filter's memory (after a bypass, so no stale tail leaks in).
    void Reset();

private:
    float _cutoff = kOpenHz;
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    std::array<float, 2> _z1{}, _z2{};
};

}  // namespace engine::audio
