#pragma once
// How the interaction manager and the UI pointer handlers talk to puzzle pieces and controls.
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace Puzzles::Common {

/// What an interactable accepts; a bit set.
enum class InteractType : uint32_t { Click = 1, Drag = 2, Hover = 4 };

constexpr InteractType operator|(InteractType a, InteractType b) {
    return static_cast<InteractType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(InteractType value, InteractType flag) {
    return (static_cast<uint32_t>(value) & static_cast<uint32_t>(flag)) != 0;
}

/// The pointer as an interactable sees it.
class IInteract {
public:
    virtual ~IInteract() = default;
    /// Screen position in pixels.
    virtual engine::Vector2 PointerPos() const = 0;
    virtual engine::Camera* Camera() const = 0;
};

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual InteractType GetInteractType() const = 0;
};

class IClickHandler : public virtual IInteractable {
public:
    virtual void Click(IInteract& intrc) = 0;
};

class IDraggHandler : public virtual IInteractable {
public:
    virtual void DragStart(IInteract& intrc) = 0;
    virtual void DragMove(IInteract& intrc) = 0;
    virtual void DragEnd(IInteract& intrc) = 0;
};

class IHoverHandler : public virtual IInteractable {
public:
    virtual void HoverEnter(IInteract& intrc) = 0;
    virtual void HoverExit(IInteract& intrc) = 0;
};

}  // namespace Puzzles::Common
