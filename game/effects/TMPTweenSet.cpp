/*
 * Turns curve data into one sequence of staggered character tweens. Apply copies the curves and
 * the present pose of each character into a shared group, then drives that group's progress from 0
 * to 1; at each step the curves are evaluated and added to the recorded pose. The caller keeps the
 * returned sequence and adds its own loops and callbacks.
 */
#include "game/effects/TMPTweenSet.h"

#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/effects/CharTweener.h"
#include "game/effects/TMPAnim.h"

#include <memory>

namespace game {

AxisCurveSet AxisCurveSet::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    auto c = engine::AnimationCurve::EaseInOut(timeStart, valueStart, timeEnd, valueEnd);
    return {c, c, c};
}

// Z is evaluated too, although Apply uses just X and Y.
engine::Vector3 AxisCurveSet::Evaluate(float t) const { return {X.Evaluate(t), Y.Evaluate(t), Z.Evaluate(t)}; }

namespace {

// What one character's tween needs, copied so the set may be unloaded while it plays.
struct CharGroup {
    AxisCurveSet move, scale;
    engine::AnimationCurve rotate;
    engine::ui::CharacterTransform start;
    // Both tween lambdas share this value through the shared_ptr, which keeps the group alive as
    // long as either of them exists.
    float progress = 0.0f;
};

}  // namespace

engine::Sequence TMPTweenSet::Apply(CharTweener& charTweener, const TMPAnim& anim, engine::ui::Text* text) const {
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (!text) return seq;
    // Zero and negative counts become 1, so an endless LoopsCount of -1 still gives each character
    // tween a finite length inside the sequence.
    const int loops = anim.LoopsCount > 0 ? anim.LoopsCount : 1;
    for (int i = 0, n = charTweener.CharacterCount(); i < n; ++i) {
        auto group = std::make_shared<CharGroup>();
        group->move = MoveCurve;
        group->scale = ScaleCurve;
        group->rotate = RotateCurve;
        // The pose is taken while the sequence is being built, not when this character's turn
        // comes.
        group->start = charTweener.Get(i);
        engine::Tween t = engine::Tweens::To(
                              text, [group] { return group->progress; },
                              [group, text, i](float x) {
                                  // Progress doubles as curve time, so curve keys lie between 0
                                  // and 1 whatever Duration is.
                                  group->progress = x;
                                  // Opacity is left alone: a reset fades characters in on its own.
                                  engine::ui::CharacterTransform ct = text->GetCharacterTransform(i);
                                  engine::Vector3 move = group->move.Evaluate(x), scale = group->scale.Evaluate(x);
                                  // Adding to the recorded start, not to the current offset, keeps
                                  // steps from piling up: with a start y of 10 and a curve value
                                  // of 24 at x = 0.5, y is 34 however many steps came before.
                                  ct.offset = group->start.offset + engine::Vector2(move.x, move.y);
                                  ct.scale = group->start.scale + engine::Vector2(scale.x, scale.y);
                                  ct.rotation = group->start.rotation + group->rotate.Evaluate(x);
                                  text->SetCharacterTransform(i, ct);
                              },
                              1.0f, Duration)
                              .SetEase(engine::Ease::Linear)
                              .SetLoops(loops);
        // With CharInterval 0.05, Duration 0.6 and one loop, four characters start at 0, 0.05,
        // 0.10 and 0.15 seconds, and the last ends at 0.75.
        seq.Insert(CharInterval * float(i), t);
    }
    return seq;
}

void TMPTweenSet::RegisterType() {
    engine::meta::Struct<AxisCurveSet>("AxisCurveSet")
        .Field("X", &AxisCurveSet::X)
        .Field("Y", &AxisCurveSet::Y)
        .Field("Z", &AxisCurveSet::Z);
    engine::meta::Class<TMPTweenSet>("TMPTweenSet")
        .Base<engine::DataAsset>()
        .Field("Duration", &TMPTweenSet::Duration)
        .Field("CharInterval", &TMPTweenSet::CharInterval)
        .Field("MoveCurve", &TMPTweenSet::MoveCurve)
        .Field("ScaleCurve", &TMPTweenSet::ScaleCurve)
        .Field("RotateCurve", &TMPTweenSet::RotateCurve)
        .Field("ResetOnStart", &TMPTweenSet::ResetOnStart);
}

}  // namespace game
