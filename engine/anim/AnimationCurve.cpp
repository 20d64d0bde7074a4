#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

void KeyframeCurve::AddKey(float time, const float* values) {
    _times.push_back(time);
    _values.insert(_values.end(), values, values + _arity);
}

bool KeyframeCurve::Evaluate(float time, float* out) const {
    const size_t n = _times.size();
    if (n == 0) return false;
    const size_t a = size_t(_arity);
    if (n == 1 || time <= _times.front()) {
        std::copy_n(_values.data(), a, out);
        return true;
    }
    if (time >= _times.back()) {
        std::copy_n(&_values[(n - 1) * a], a, out);
        return true;
    }
    // First key strictly after `time`; the segment is [i - 1, i].
    size_t i = size_t(std::upper_bound(_times.begin(), _times.end(), time) - _times.begin());
    const size_t k0 = i - 1, k1 = i;
    const float t0 = _times[k0], t1 = _times[k1];
    const float dt = t1 - t0;
    const float u = dt > 0.0f ? (time - t0) / dt : 1.0f;
    const float* v0 = &_values[k0 * a];
    const float* v1 = &_values[k1 * a];

    switch (_interp) {
    case CurveInterpolation::Step:
        std::copy_n(v0, a, out);
        return true;
    case CurveInterpolation::Linear:
        for (size_t c = 0; c < a; ++c) out[c] = v0[c] + (v1[c] - v0[c]) * u;
        return true;
    case CurveInterpolation::Ease:
    case CurveInterpolation::Smooth: {
        const float u2 = u * u, u3 = u2 * u;
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
        const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        for (size_t c = 0; c < a; ++c) {
            float m0 = 0.0f, m1 = 0.0f;  // slopes scaled to the segment
            if (_interp == CurveInterpolation::Smooth) {
                if (k0 > 0) {
                    const float tp = _times[k0 - 1];
                    m0 = (v1[c] - _values[(k0 - 1) * a + c]) / (t1 - tp) * dt;
                }
                if (k1 + 1 < n) {
                    const float tn = _times[k1 + 1];
                    m1 = (_values[(k1 + 1) * a + c] - v0[c]) / (tn - t0) * dt;
                }
            }
            out[c] = h00 * v0[c] + h10 * m0 + h01 * v1[c] + h11 * m1;
        }
        return true;
    }
    }
    return true;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.AddKey(0.0f, value);
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c(CurveInterpolation::Ease);
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

}  // namespace engine
