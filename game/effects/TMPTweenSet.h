#pragma once
// A per-character text animation as data: every character runs the same curves over
// `Duration`, each starting `CharInterval` seconds after its left neighbour (a wave through the
// word). Curves give offsets from where the character was when the set started: MoveCurve in
// canvas units, ScaleCurve added to the scale, RotateCurve in degrees (counter-clockwise).
//
// The file: { "type": "TMPTweenSet", "Duration": 0.6, "CharInterval": 0.05,
//             "MoveCurve": { "Y": { "keys": [[0, 0], [0.5, 24], [1, 0]] } } }
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/meta/DataAsset.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

namespace game {

class CharTweener;
class TMPAnim;

/// Three curves, one per axis; an axis without keys stays at 0.
struct AxisCurveSet {
    engine::AnimationCurve X, Y, Z;

    /// All three axes easing in and out from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AxisCurveSet EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    engine::Vector3 Evaluate(float t) const;
};

class TMPTweenSet : public engine::DataAsset {
public:
    const char* TypeName() const override { return "TMPTweenSet"; }
    static void RegisterType();

    float Duration = 1.0f;
    float CharInterval = 0.0f;
    AxisCurveSet MoveCurve;
    AxisCurveSet ScaleCurve;
    engine::AnimationCurve RotateCurve;
    bool ResetOnStart = false;

    /// One sequence with a group per character of `text`, each looping `anim.LoopsCount` times
    /// (once when it is 0 or endless).
    engine::Sequence Apply(CharTweener& charTweener, const TMPAnim& anim, engine::ui::Text* text) const;
};

}  // namespace game
