#pragma once
// Keyframed curves: a scalar curve for designer values (particle size over life, blend shapes)
// and the multi-channel curve clips are made of (a position key holds three numbers).
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace engine {

/// How a curve moves between two keys.
enum class CurveInterpolation {
    Linear,  ///< straight line
    Step,    ///< holds each key's value until the next key
    Smooth,  ///< cubic through the keys with Catmull-Rom slopes (flat at the ends)
    Ease,    ///< cubic with flat slopes at every key (eases in and out of each key)
};

/// A curve over time with `Arity` numbers per key. Times must be ascending.
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    explicit KeyframeCurve(int arity, CurveInterpolation interp = CurveInterpolation::Linear)
        : _arity(arity), _interp(interp) {}

    int Arity() const { return _arity; }
    CurveInterpolation Interpolation() const { return _interp; }
    void SetInterpolation(CurveInterpolation interp) { _interp = interp; }

    /// Appends a key; `values` holds Arity() numbers. Keys must be added in time order.
    void AddKey(float time, const float* values);
    size_t KeyCount() const { return _times.size(); }
    float KeyTime(size_t i) const { return _times[i]; }
    const float* KeyValues(size_t i) const { return &_values[i * size_t(_arity)]; }
    /// Time of the last key (0 when empty).
    float EndTime() const { return _times.empty() ? 0.0f : _times.back(); }

    /// Writes Arity() numbers at `time` (held flat before the first and after the last key).
    /// An empty curve writes nothing and returns false.
    bool Evaluate(float time, float* out) const;

private:
    int _arity = 1;
    CurveInterpolation _interp = CurveInterpolation::Linear;
    std::vector<float> _times;
    std::vector<float> _values;  // KeyCount() * Arity()
};

/// A scalar curve for designer values (a bump's scale over 0..1, a follow rate over a
/// cut-scene). Keys are (time, value) pairs in time order; scene files write them as
/// { "keys": [[0, 0], [0.5, 1], [1, 0]], "interpolation": "Smooth" }.
class AnimationCurve {
public:
    std::vector<Vector2> keys;
    CurveInterpolation interpolation = CurveInterpolation::Smooth;

    AnimationCurve() = default;
    explicit AnimationCurve(CurveInterpolation interp) : interpolation(interp) {}
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);
    /// Flat-tangent ease from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts a key in time order.
    void AddKey(float time, float value);
    size_t KeyCount() const { return keys.size(); }
    /// The value at `time` (held flat outside the keys); `fallback` when there is no key.
    float Evaluate(float time, float fallback = 0.0f) const;
};

}  // namespace engine
