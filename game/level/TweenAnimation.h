#pragma once
// Designer-configured transform animations for scene objects (a lid that swings open, a button
// that pulses). While one plays, the object's Clickable ignores taps.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/level/Clickable.h"

#include <cstdint>

namespace game {

class TweenAnimation : public engine::Component {
public:
    const char* TypeName() const override { return "TweenAnimation"; }
    static void RegisterType();

    /// Blocks the clickable and raises OnStart; the kinds then animate (only while enabled).
    virtual void Play();
    virtual void SetStartValues() {}
    virtual void UpdateStartValues() {}

    bool IsPlaying() const { return _tween.IsActive(); }
    bool IsSpent() const { return !_enabled; }

    bool OnlyOneTime = false;
    engine::SceneEvent<> OnStart;
    engine::SceneEvent<> OnEnd;

protected:
    void Awake() override;
    engine::Transform* Target() const;
    /// Runs the animation and ends it with EndTween.
    void Run(engine::Tween tween);
    void EndTween();

    engine::Ref<Clickable> _clickable;
    bool _enabled = true;
    engine::Ref<engine::Transform> _transform;
    float _time = 1.0f;
    engine::Tween _tween;
};

class TweenMovement : public TweenAnimation {
public:
    const char* TypeName() const override { return "TweenMovement"; }
    static void RegisterType();
    void Play() override;

private:
    engine::Vector3 _startPos{0.0f};
    engine::Vector3 _position{0.0f};
};

class TweenRotation : public TweenAnimation {
public:
    const char* TypeName() const override { return "TweenRotation"; }
    static void RegisterType();
    void Play() override;
    /// Puts the remembered world rotation back.
    void SetStartValues() override;
    /// Remembers the current world rotation.
    void UpdateStartValues() override;

protected:
    void Start() override { UpdateStartValues(); }

private:
    engine::Quaternion _startRotaion{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 _rotation{0.0f};
    engine::RotateMode _rotateMode = engine::RotateMode::Fast;
};

class TweenScaling : public TweenAnimation {
public:
    const char* TypeName() const override { return "TweenScaling"; }
    static void RegisterType();
    void Play() override;

private:
    float _startScale = 1.0f;
    float _scale = 0.9f;
    int32_t _loops = 1;
};

}  // namespace game
