#pragma once
// Making tweens. Each tween is bound to its target's lifetime: once the target object is
// destroyed the tween ends quietly (no setter, no callback). Value tweens take a getter and a
// setter, so any component exposing a value can be tweened (pass it as `target` to bind the
// lifetime; nullptr binds none):
//
//     engine::Tweens::FadeColor(image, [image] { return image->GetColor(); },
//                               [image](engine::Color c) { image->SetColor(c); }, clear, 0.3f);
//
// Tweens start on the frame they are made and run in FramePhase::Tweens.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <functional>

namespace engine {

class Object;
class Transform;
class RectTransform;

namespace Tweens {

// Positions
Tween Move(Transform* t, Vector3 to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween MoveZ(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, Vector3 to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween LocalMoveZ(Transform* t, float to, float duration);

// Rotations (Euler angles in degrees)
Tween Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* t, Quaternion to, float duration);
Tween LocalRotateQuaternion(Transform* t, Quaternion to, float duration);

// Local scale
Tween Scale(Transform* t, Vector3 to, float duration);
Tween Scale(Transform* t, float uniform, float duration);
Tween ScaleX(Transform* t, float to, float duration);
Tween ScaleY(Transform* t, float to, float duration);
Tween ScaleZ(Transform* t, float to, float duration);

// User-interface layout
Tween AnchorPos(RectTransform* t, Vector2 to, float duration);
Tween AnchorPosX(RectTransform* t, float to, float duration);
Tween AnchorPosY(RectTransform* t, float to, float duration);
Tween SizeDelta(RectTransform* t, Vector2 to, float duration);

// Colours of anything with a colour getter and setter
Tween FadeColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                float duration);
/// Only the alpha changes; the colour's other channels are read fresh on every step.
Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
           float duration);

// Plain values
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
         float duration);
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
         float duration);
/// Vector4 and Color.
Tween To(Object* target, std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 to,
         float duration);
/// Shortest-way rotation.
Tween To(Object* target, std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion to,
         float duration);

/// Calls `fn` after `seconds` (bound to `target` when given).
Tween DelayedCall(float seconds, std::function<void()> fn, Object* target = nullptr);
Sequence NewSequence();

/// Kills the tweens made on `target`; returns how many.
int Kill(Object* target, bool complete = false);
int KillAll(bool complete = false);
/// Completes the tweens made on `target`; returns how many.
int Complete(Object* target);
bool IsTweening(Object* target);
/// Tweens and sequences running on their own (not inside a sequence).
size_t ActiveCount();

}  // namespace Tweens
}  // namespace engine
