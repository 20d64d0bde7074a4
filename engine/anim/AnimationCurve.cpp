/*
 * Samples keyed curves: a binary search finds the two keys around the time, and the interpolation
 * mode blends them. KeyframeCurve does this for several channels in one flat array, AnimationCurve
 * for single values held as (time, value) pairs, with the same formulas in both. The search needs
 * ascending times: KeyframeCurve::AddKey appends and leaves the order to its caller, while
 * AnimationCurve::AddKey inserts at the right place.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

// Values lie flat: channel c of key i is at i * arity + c.
void KeyframeCurve::AddKey(float time, const float* values) {
    _times.push_back(time);
    _values.insert(_values.end(), values, values + _arity);
}

bool KeyframeCurve::Evaluate(float time, float* out) const {
    const size_t n = _times.size();
    if (n == 0) return false;
    const size_t a = size_t(_arity);
    // This and the next test leave only times strictly inside the keys, so the search below always
    // has a key on both sides.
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
    // Share of the segment passed: keys at 0 and 0.5 with time 0.125 give 0.25.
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
        // Cubic Hermite weights. With flat slopes, going from 0 to 1 at u = 0.25 gives 0.15625,
        // where Linear gives 0.25.
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
        const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        for (size_t c = 0; c < a; ++c) {
            float m0 = 0.0f, m1 = 0.0f;  // slopes scaled to the segment
            if (_interp == CurveInterpolation::Smooth) {
                // The slope at a key runs between its two neighbours, times dt because u spans
                // 0..1 and not seconds. Keys (0,0), (1,1), (2,4) give 4 / 2 * 1 = 2 at the middle
                // key. The first and last keys lack a neighbour and stay flat.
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
    AnimationCurve c(CurveInterpolation::Linear);
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

// One key is enough, since Evaluate returns a lone key's value at any time.
AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c(CurveInterpolation::Linear);
    c.AddKey(0.0f, value);
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c(CurveInterpolation::Ease);
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

// A key at a time already present goes after it, so inside the curve the value jumps there to the
// newer key.
void AnimationCurve::AddKey(float time, float value) {
    auto pos = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector2& k) { return t < k.x; });
    keys.insert(pos, Vector2(time, value));
}

// `keys` is public and its order is not checked here: code that fills it directly must keep the
// times ascending.
float AnimationCurve::Evaluate(float time, float fallback) const {
    const size_t n = keys.size();
    if (n == 0) return fallback;
    if (n == 1 || time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    const size_t i = size_t(std::upper_bound(keys.begin(), keys.end(), time,
                                             [](float t, const Vector2& k) { return t < k.x; }) -
                            keys.begin());
    const Vector2 k0 = keys[i - 1], k1 = keys[i];
    const float dt = k1.x - k0.x;
    const float u = dt > 0.0f ? (time - k0.x) / dt : 1.0f;
    switch (interpolation) {
    case CurveInterpolation::Step: return k0.y;
    case CurveInterpolation::Linear: return k0.y + (k1.y - k0.y) * u;
    case CurveInterpolation::Ease:
    case CurveInterpolation::Smooth: {
        float m0 = 0.0f, m1 = 0.0f;
        if (interpolation == CurveInterpolation::Smooth) {
            // i >= 2 means there is a key before this segment; i + 1 < n below means there is one
            // after it.
            if (i >= 2) m0 = (k1.y - keys[i - 2].y) / (k1.x - keys[i - 2].x) * dt;
            if (i + 1 < n) m1 = (keys[i + 1].y - k0.y) / (keys[i + 1].x - k0.x) * dt;
        }
        const float u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * k0.y + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * k1.y + (u3 - u2) * m1;
    }
    }
    return k0.y;
}

}  // namespace engine
