#pragma once
// Follows the primary pointer and drives the puzzle pieces and controls under it through the
// click and drag interfaces. Owned by InputManager, stepped once a frame after touches.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "game/level/Interact.h"

namespace Puzzles::Common {

class InteractManager {
public:
    /// Pointer travel (pixels) above which a press on a draggable becomes a drag.
    static constexpr float kMinDistanceToDrag = 0.1f;

    engine::Vector2 PointerScreenPos() const;
    engine::Ray PointerRay() const;
    void LinkCamera(engine::Camera* cam) { _camera.Reset(cam); }
    engine::Camera* GetCamera() const { return _camera.Get(); }

    /// One frame of pointer handling, from the primary pointer's button state.
    void Update();
    /// The same from given states (tests and replays).
    void Step(engine::Vector2 pointer, bool pressed, bool released);
    /// The first interactable on the nearest object under the position or its parents.
    IInteractable* GetInteractableInPos(engine::Vector2 pos) const;

    bool IsDragging() const { return _drag; }

private:
    class Proxy final : public IInteract {
    public:
        explicit Proxy(const InteractManager& owner) : _owner(owner) {}
        engine::Vector2 PointerPos() const override { return _owner._pointer; }
        engine::Camera* Camera() const override { return _owner._camera.Get(); }

    private:
        const InteractManager& _owner;
    };

    void Press(engine::Vector2 p);
    void Release();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<IInteractable> _currentInteractable;
    engine::Ref<IDraggHandler> _currentDraggable;
    engine::Vector2 _pointerStartPos{0.0f};
    engine::Vector2 _pointer{0.0f};
    bool _drag = false;
    Proxy _proxy{*this};
};

}  // namespace Puzzles::Common
