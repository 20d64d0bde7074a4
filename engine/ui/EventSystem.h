#pragma once
// The pointer event system: once per frame (input phase, after the input module has read the
// platform's events) it casts every touch (or the mouse) through all ray casters and sends
// enter/exit, down/up/click, begin-drag/drag/end-drag/drop and scroll to handler interfaces.
// Works the same headless: hit tests are CPU only.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine::ui {

class EventSystem {
public:
    /// The one event system (made on first use; registers its frame step then).
    static EventSystem& Current();

    /// Pixels a press must travel before it becomes a drag.
    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }

    /// Disables event processing (input still updates hover state when re-enabled).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// Casts through every enabled ray caster; results sorted front-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// Convenience: the hits at a screen position, front-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    /// True when the pointer (a touch id, or -1 for the mouse) is over an object found by a
    /// graphic (user-interface) ray caster.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

    /// The pointer state of a touch (nullptr when it is not down or hovering).
    const PointerEventData* GetPointer(int pointerId) const;

    /// Runs one step of event processing now (the frame phase calls this).
    void Process();

    /// Forgets every pointer and the selection (tests; after Runtime::Reset).
    void Reset();

private:
    EventSystem() = default;
    struct PointerState {
        PointerEventData data;
        bool down = false;
        bool overUI = false;
    };
    void ProcessPointer(PointerState& state, bool pressed, bool released, Vector2 position, Vector2 delta);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ReleasePointer(PointerState& state);

    std::map<int, PointerState> _pointers;
    Ref<GameObject> _selected;
    int _dragThreshold = 10;
    bool _enabled = true;
    bool _mouseKnown = false;
    Vector2 _lastMouse{0.0f};
    std::vector<RaycastResult> _results;
    std::vector<BaseRaycaster*> _casters;  ///< the ray casters of the cast under way
    std::vector<int> _seenFingers;          ///< the fingers reported this frame
    std::vector<Ref<GameObject>> _leaving;  ///< what a pointer leaves, while its exits run
    std::vector<GameObject*> _entering;     ///< what a pointer enters, while its enters run
};

/// The pointer (a touch id, or -1 for the mouse) is over the user interface.
bool IsPointerOverUI(int pointerId = -1);

/// Sends an event to the first object from `target` up its parents with an enabled handler of
/// type H; returns that object (nullptr when none handled it).
template <typename H, typename Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& fn);
/// Finds the object ExecuteHierarchy would send H to, without sending.
template <typename H>
GameObject* GetEventHandler(GameObject* target);

}  // namespace engine::ui

#include "engine/ui/ExecuteEvents.inl"
