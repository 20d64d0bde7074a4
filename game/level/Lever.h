#pragma once
// A lever pulled by a swipe: its travel T goes 0..1 along the pull direction; reaching the end
// raises Trigger, leaving it again raises EndTrigger.
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/event/SceneEvent.h"
#include "game/level/Swipeable.h"

namespace game {

class Lever : public Swipeable {
public:
    const char* TypeName() const override { return "Lever"; }
    static void RegisterType();

    void SwipeStart(engine::Vector3 point) override;
    void Swipe(engine::Vector3 point) override;
    void SwipeEnd() override;

    engine::SceneEvent<> Trigger;
    engine::SceneEvent<> EndTrigger;
    engine::Ref<engine::Transform> LeverAxis;
    SwipeDir Direction = SwipeDir::Right;
    float Speed = 1.0f;
    engine::Ref<engine::Transform> HintSwipeFrom;
    engine::Ref<engine::Transform> HintSwipeTo;
    float T = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    bool Allowed() const;
    void SetVolume(float v);

    engine::Quaternion _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::AudioSource> _swipeSoundSource;
    float _swipeMaxVolume = 1.0f;
    float _swipePower = 50.0f;
    bool _isTriggered = false;
    engine::Vector3 _lastSwipePosition{0.0f};
};

}  // namespace game
