#pragma once
// What the step kinds share: the HUD and its presenters, screen positions of scene objects, the
// hand gestures every kind uses, and the skip check of kinds aimed at a scene object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
}

namespace game {

class HUD;
class UIInventory;
class UITutorialFingers;

namespace TutorialSteps {

/// A listener on a designer event of another component, removed by Reset or when it dies; the
/// event goes with its component, so nothing is removed from a component that is gone.
class SceneListener {
public:
    SceneListener() = default;
    SceneListener(const SceneListener&) = delete;
    SceneListener& operator=(const SceneListener&) = delete;
    ~SceneListener() { Reset(); }

    void Listen(engine::Component* owner, engine::SceneEvent<>& event, const engine::Object* listener,
                std::function<void()> fn) {
        Reset();
        _owner.Reset(owner);
        _event = &event;
        _token = event.AddListener(listener, std::move(fn));
    }
    void Reset() {
        if (_owner && _event) _event->RemoveListener(_token);
        _owner.Reset();
        _event = nullptr;
        _token = 0;
    }

private:
    engine::Ref<engine::Component> _owner;
    engine::SceneEvent<>* _event = nullptr;
    uint64_t _token = 0;
};

HUD* Hud();
UITutorialFingers* Fingers();
UIInventory* Bar();

/// The world position projected by the level camera to the screen (z = 0); the position as it
/// is when there is no level camera.
engine::Vector3 ScreenPositionOf(engine::Vector3 world);
engine::Vector3 ScreenPositionOf(const engine::Transform* transform);

/// The self-animating hand at p, turned `rotation` degrees.
void PointHandAt(engine::Vector3 p, float rotation);
/// The static hand from a to b, one pass a second.
void SweepHand(engine::Vector3 a, engine::Vector3 b);
void HideHands();

/// The tap-to-continue labels of the HUD.
void ShowTapToContinue(bool show);

/// Whether a step aimed at a target must be passed over: the target is disabled (when asked)
/// or its object is not active in the scene (when asked).
bool ShouldSkip(bool targetEnabled, bool targetActiveInHierarchy, bool checkIfEnabled, bool checkIfActiveInHierarchy);

}  // namespace TutorialSteps
}  // namespace game
