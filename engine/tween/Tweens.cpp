/*
 * Turns each request into a filled-in slot of the shared TweenEngine and gives back a handle to
 * it. Transform calls pack their target into a Vector4 and go through Value or Rotation; getter
 * and setter calls go through Custom, except the quaternion form, which fills its slot directly.
 * These paths share Make, which creates the slot and sets the duration before the caller adds the
 * rest. A missing transform or accessor logs an error and returns a default Tween, with no slot
 * created. The calls at the end forward to the engine.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>

namespace engine::Tweens {

namespace {
using Property = TweenEngine::Property;
using Data = TweenEngine::Data;

// Returns the new slot's data and writes its number to `slot`, which the caller needs for
// HandleOf. Callers finish with the pointer before they create another tween; keep that order, as
// nothing here promises that the data stays in place across a Create.
Data* Make(Object* target, Property property, float duration, uint32_t& slot) {
    TweenEngine& e = TweenEngine::Get();
    slot = e.Create(target, property);
    Data& d = e.At(slot);
    // A negative duration is stored as zero, so -0.5 becomes 0.
    d.duration = std::max(0.0f, duration);
    return &d;
}

// `axis` is -1 when `to` holds the whole value, or the index of the one component being tweened.
// The single-axis callers must put their number in the matching place of `to`: MoveY to 5 passes
// (0, 5, 0, 0) with axis 1, and the zeros are only filler.
Tween Value(Transform* t, Property property, Vector4 to, int axis, float duration) {
    if (!t) {
        Log::Error("A tween was asked for without a transform");
        return {};
    }
    uint32_t slot;
    Data* d = Make(t, property, duration, slot);
    d->endValue = to;
    d->axis = static_cast<int8_t>(axis);
    return TweenEngine::Get().HandleOf(slot);
}

// Stores the target both as Euler angles and as a quaternion, since neither replaces the other:
// 370 and 10 degrees about one axis are the same orientation, and only the angles tell them apart.
// Callers must pass two forms of the same rotation.
Tween Rotation(Transform* t, Property property, Vector3 euler, Quaternion q, RotateMode mode, float duration) {
    if (!t) {
        Log::Error("A tween was asked for without a transform");
        return {};
    }
    uint32_t slot;
    Data* d = Make(t, property, duration, slot);
    d->quaternion = true;
    d->rotateMode = mode;
    d->endValue = Vector4(euler, 0.0f);
    d->qEnd = q;
    return TweenEngine::Get().HandleOf(slot);
}

// Takes accessors that already speak Vector4, so narrower types are wrapped first. Both are
// checked before Make, so a refused request leaves no slot behind in the engine. `target` may be
// null, unlike the transform in Value.
Tween Custom(Object* target, std::function<Vector4()> get, std::function<void(const Vector4&)> set, Vector4 to,
             int axis, float duration) {
    if (!get || !set) {
        Log::Error("A value tween needs both a getter and a setter");
        return {};
    }
    uint32_t slot;
    Data* d = Make(target, Property::Custom, duration, slot);
    d->get = std::move(get);
    d->set = std::move(set);
    d->endValue = to;
    d->axis = static_cast<int8_t>(axis);
    return TweenEngine::Get().HandleOf(slot);
}
}  // namespace

Tween Move(Transform* t, Vector3 to, float duration) {
    return Value(t, Property::Position, Vector4(to, 0.0f), -1, duration);
}
Tween MoveX(Transform* t, float to, float duration) {
    return Value(t, Property::Position, Vector4(to, 0, 0, 0), 0, duration);
}
Tween MoveY(Transform* t, float to, float duration) {
    return Value(t, Property::Position, Vector4(0, to, 0, 0), 1, duration);
}
Tween MoveZ(Transform* t, float to, float duration) {
    return Value(t, Property::Position, Vector4(0, 0, to, 0), 2, duration);
}
Tween LocalMove(Transform* t, Vector3 to, float duration) {
    return Value(t, Property::LocalPosition, Vector4(to, 0.0f), -1, duration);
}
Tween LocalMoveX(Transform* t, float to, float duration) {
    return Value(t, Property::LocalPosition, Vector4(to, 0, 0, 0), 0, duration);
}
Tween LocalMoveY(Transform* t, float to, float duration) {
    return Value(t, Property::LocalPosition, Vector4(0, to, 0, 0), 1, duration);
}
Tween LocalMoveZ(Transform* t, float to, float duration) {
    return Value(t, Property::LocalPosition, Vector4(0, 0, to, 0), 2, duration);
}

// The angles go in as given, next to the quaternion made from them, so a turn past 360 degrees is
// still there for the mode to use.
Tween Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return Rotation(t, Property::Rotation, toEuler, EulerDegrees(toEuler), mode, duration);
}
Tween LocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return Rotation(t, Property::LocalRotation, toEuler, EulerDegrees(toEuler), mode, duration);
}
// A quaternion carries no count of full turns, so the mode is fixed to Fast and the Euler form is
// derived from `to`.
Tween RotateQuaternion(Transform* t, Quaternion to, float duration) {
    return Rotation(t, Property::Rotation, ToEulerDegrees(to), to, RotateMode::Fast, duration);
}
Tween LocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
    return Rotation(t, Property::LocalRotation, ToEulerDegrees(to), to, RotateMode::Fast, duration);
}

Tween Scale(Transform* t, Vector3 to, float duration) {
    return Value(t, Property::LocalScale, Vector4(to, 0.0f), -1, duration);
}
// One number for all three axes: 2 becomes (2, 2, 2) and takes the Vector3 path.
Tween Scale(Transform* t, float uniform, float duration) { return Scale(t, Vector3(uniform), duration); }
Tween ScaleX(Transform* t, float to, float duration) {
    return Value(t, Property::LocalScale, Vector4(to, 0, 0, 0), 0, duration);
}
Tween ScaleY(Transform* t, float to, float duration) {
    return Value(t, Property::LocalScale, Vector4(0, to, 0, 0), 1, duration);
}
Tween ScaleZ(Transform* t, float to, float duration) {
    return Value(t, Property::LocalScale, Vector4(0, 0, to, 0), 2, duration);
}

// Two-component targets fill x and y, and z and w are padding. The RectTransform goes to Value as
// its Transform base, so a null one gets the same error there.
Tween AnchorPos(RectTransform* t, Vector2 to, float duration) {
    return Value(t, Property::AnchoredPosition, Vector4(to, 0, 0), -1, duration);
}
Tween AnchorPosX(RectTransform* t, float to, float duration) {
    return Value(t, Property::AnchoredPosition, Vector4(to, 0, 0, 0), 0, duration);
}
Tween AnchorPosY(RectTransform* t, float to, float duration) {
    return Value(t, Property::AnchoredPosition, Vector4(0, to, 0, 0), 1, duration);
}
Tween SizeDelta(RectTransform* t, Vector2 to, float duration) {
    return Value(t, Property::SizeDelta, Vector4(to, 0, 0), -1, duration);
}

// The colour goes through the Vector4 form of To, so all four channels are tweened, alpha
// included.
Tween FadeColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                float duration) {
    return To(target, std::move(get), std::move(set), to, duration);
}

// Axis 3 is the alpha component, so the zeros in the target are not a colour to reach. Converting
// an empty std::function gives another empty one, so Custom still notices a missing getter or
// setter here.
Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
           float duration) {
    return Custom(target, std::move(get), std::function<void(const Vector4&)>(std::move(set)),
                  Vector4(0, 0, 0, alpha), 3, duration);
}

Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // The check has to come before the wrapping: a std::function holding a lambda is never empty,
    // so Custom would accept it and the empty function inside would throw when called. Passing
    // empty functions on lets Custom log the error and return the default Tween.
    if (!get || !set) return Custom(target, {}, {}, {}, -1, duration);
    // The lambdas own the moved accessors, so they live as long as the tween's functions do. A
    // float travels in x alone: a getter result of 3 becomes (3, 0, 0, 0), and the setter is
    // handed only v.x.
    return Custom(target, std::function<Vector4()>([g = std::move(get)] { return Vector4(g(), 0, 0, 0); }),
                  std::function<void(const Vector4&)>([s = std::move(set)](const Vector4& v) { s(v.x); }),
                  Vector4(to, 0, 0, 0), -1, duration);
}

Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
         float duration) {
    if (!get || !set) return Custom(target, {}, {}, {}, -1, duration);
    return Custom(target, std::function<Vector4()>([g = std::move(get)] { return Vector4(g(), 0, 0); }),
                  std::function<void(const Vector4&)>([s = std::move(set)](const Vector4& v) { s(Vector2(v)); }),
                  Vector4(to, 0, 0), -1, duration);
}

Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
         float duration) {
    if (!get || !set) return Custom(target, {}, {}, {}, -1, duration);
    // Same wrapping as for float, with the vector in x, y and z; w is filled with 0 and dropped
    // again before the setter.
    return Custom(target, std::function<Vector4()>([g = std::move(get)] { return Vector4(g(), 0); }),
                  std::function<void(const Vector4&)>([s = std::move(set)](const Vector4& v) { s(Vector3(v)); }),
                  Vector4(to, 0), -1, duration);
}

Tween To(Object* target, std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 to,
         float duration) {
    if (!get || !set) return Custom(target, {}, {}, {}, -1, duration);
    return Custom(target, std::move(get), std::function<void(const Vector4&)>(std::move(set)), to, -1, duration);
}

// Cannot use Custom, whose accessors and target are Vector4, so it repeats the check and fills the
// quaternion fields itself. The `quaternion` flag marks that getQ, setQ and qEnd hold the data in
// place of get, set and endValue.
Tween To(Object* target, std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion to,
         float duration) {
    if (!get || !set) {
        Log::Error("A value tween needs both a getter and a setter");
        return {};
    }
    uint32_t slot;
    Data* d = Make(target, Property::Custom, duration, slot);
    d->quaternion = true;
    d->getQ = std::move(get);
    d->setQ = std::move(set);
    d->qEnd = to;
    return TweenEngine::Get().HandleOf(slot);
}

// A tween with no property to change: the delay is its duration and `fn` is its completion
// callback. Make's clamp applies, so a negative delay counts as zero.
Tween DelayedCall(float seconds, std::function<void()> fn, Object* target) {
    uint32_t slot;
    Data* d = Make(target, Property::None, seconds, slot);
    d->ease = Ease::Linear;
    d->onComplete = std::move(fn);
    return TweenEngine::Get().HandleOf(slot);
}

// Goes past Make because a sequence is created with no target and no duration of its own; the last
// argument is what sets it apart from a plain tween slot.
Sequence NewSequence() {
    TweenEngine& e = TweenEngine::Get();
    return e.SequenceHandleOf(e.Create(nullptr, Property::None, true));
}

int Kill(Object* target, bool complete) { return TweenEngine::Get().KillTarget(target, complete); }
int KillAll(bool complete) { return TweenEngine::Get().KillAll(complete); }
int Complete(Object* target) { return TweenEngine::Get().CompleteTarget(target); }
bool IsTweening(Object* target) { return TweenEngine::Get().IsTweening(target); }
size_t ActiveCount() { return TweenEngine::Get().ActiveCount(); }

}  // namespace engine::Tweens
