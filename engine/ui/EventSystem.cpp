/*
 * Turns touches and the mouse into pointer events on game objects. Process keeps one state per
 * finger and sends each through ProcessPointer, which casts rays, takes the front hit and then
 * handles hover, press, drag, scroll and release in that order. The state remembers what was
 * hovered, pressed and dragged, so later events reach the objects that got the earlier ones. Those
 * objects are held through Ref because handlers may destroy them between events. Working lists are
 * moved out of their members while in use, so a nested call gets its own.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UISystems.h"

#include <algorithm>

namespace engine::ui {

// Created on first use and never deleted, so it is not torn down with other statics at exit.
EventSystem& EventSystem::Current() {
    static EventSystem* instance = [] {
        EnsureSystems();
        return new EventSystem();
    }();
    return *instance;
}

bool IsPointerOverUI(int pointerId) { return EventSystem::Current().IsPointerOverGameObject(pointerId); }

// Forgets pointers and selection without sending exit, up or deselect events. With the mouse
// marked unknown, the next Process takes its position as a starting point instead of a movement.
void EventSystem::Reset() {
    _pointers.clear();
    _selected.Reset();
    _mouseKnown = false;
    _lastMouse = Vector2(0.0f);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    // Copy: a ray caster may enable or disable others while casting. The copy keeps its storage
    // from call to call (taken out while in use, so a cast from inside a cast has its own).
    std::vector<BaseRaycaster*> casters = std::move(_casters);
    casters.assign(BaseRaycaster::All().begin(), BaseRaycaster::All().end());
    // The active check is made just before each cast, so a caster switched off by an earlier one
    // is skipped.
    for (BaseRaycaster* r : casters)
        if (r->IsActiveAndEnabled()) r->Raycast(eventData, results);
    _casters = std::move(casters);
    // Callers take the first result as the hit. The sort is stable, so equal results keep the
    // order in which the casters reported them.
    StableSortInPlace(results.begin(), results.end(), RaycastComparer);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    PointerEventData data;
    data.Position = screenPosition;
    std::vector<RaycastResult> out;
    RaycastAll(data, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // -1 is the mouse, which is pointer 0 (it stands in for the first touch).
    if (pointerId < 0) pointerId = 0;
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.overUI;
}

// The result points into the pointer table and lasts only until that entry is erased or the system
// is reset.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = _pointers.find(pointerId < 0 ? 0 : pointerId);
    return it == _pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = _selected.Get();
    if (old == go) return;
    // Deselect runs while the old object is still the selected one; select runs after the new one
    // is in place.
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    _selected.Reset(go);
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

namespace {
GameObject* ParentOf(GameObject* go) {
    Transform* p = go && go->transform() ? go->transform()->Parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
bool IsAncestorOrSelf(GameObject* ancestor, GameObject* go) {
    for (; go; go = ParentOf(go))
        if (go == ancestor) return true;
    return false;
}
// Nearest object that is an ancestor of both, or one of the two themselves; null when they share
// no tree.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* t = a; t; t = ParentOf(t))
        if (IsAncestorOrSelf(t, b)) return t;
    return nullptr;
}
}  // namespace

// Moves the hover from the old object to the new one, ancestors included. Going from button A to
// button B under the same panel, A gets an exit and B an enter, while the panel gets neither
// because it is the common root.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.PointerEnter.Get();
    // With no old and no new object there may still be hovered entries, for instance when the
    // entered object was destroyed; those must go on to be cleared.
    if (old == newEnter && (newEnter || data.Hovered.empty())) return;
    if (!newEnter || !old) {
        // Leave everything hovered (also what is stale since last frame).
        // The lists below keep their storage from call to call (taken out while in use, so a
        // handler that moves a pointer again gets lists of its own).
        std::vector<Ref<GameObject>> hovered = std::move(_leaving);
        hovered.assign(data.Hovered.begin(), data.Hovered.end());
        data.Hovered.clear();
        for (auto& ref : hovered)
            if (GameObject* g = ref.Get()) Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        hovered.clear();
        _leaving = std::move(hovered);
        data.PointerEnter.Reset();
        if (!newEnter) return;
        // With no old object the common root is null, so the new object's whole parent chain is
        // entered.
        old = nullptr;
    }
    GameObject* root = old ? CommonRoot(old, newEnter) : nullptr;
    if (old) {
        for (GameObject* t = old; t && t != root; t = ParentOf(t)) {
            Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            auto& hv = data.Hovered;
            // Also drops references whose object no longer exists.
            hv.erase(std::remove_if(hv.begin(), hv.end(), [t](const Ref<GameObject>& r) { return r.Get() == t || !r; }),
                     hv.end());
        }
    }
    data.PointerEnter.Reset(newEnter);
    std::vector<GameObject*> entering = std::move(_entering);
    entering.clear();
    // The chain is gathered before any handler runs, so a handler that changes parents does not
    // alter who is entered.
    for (GameObject* t = newEnter; t && t != root; t = ParentOf(t)) entering.push_back(t);
    for (GameObject* t : entering) {
        data.Hovered.push_back(Ref<GameObject>(t));
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    _entering = std::move(entering);
}

// ProcessPointer calls this once for the press and once for the release, so that drag and scroll
// can run in between.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* current = data.PointerCurrentRaycast.gameObject;
    if (pressed) {
        data.EligibleForClick = true;
        data.Delta = Vector2(0.0f);
        data.Dragging = false;
        data.UseDragThreshold = true;
        data.PressPosition = data.Position;
        data.PointerPressRaycast = data.PointerCurrentRaycast;
        data.PressEventCamera.Reset(data.PointerCurrentRaycast.module ? data.PointerCurrentRaycast.module->EventCamera()
                                                                      : nullptr);
        data.Used = false;

        // Pressing something with no select handler on it or above it gives null here, which
        // clears the selection.
        GameObject* selectable = GetEventHandler<ISelectHandler>(current);
        if (selectable != _selected.Get()) SetSelectedGameObject(selectable);

        GameObject* newPressed =
            ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(current);
        double now = Time::unscaledTime();
        if (newPressed && newPressed == data.PointerPress.Get() && now - data.ClickTime < 0.3)
            ++data.ClickCount;
        else
            data.ClickCount = 1;
        data.ClickTime = now;
        data.PointerPress.Reset(newPressed);
        data.RawPointerPress.Reset(current);
        // The click and drag targets are fixed at the press, each found on its own: the object
        // taking the press, the one taking the click and the one being dragged can all differ.
        data.PointerClick.Reset(GetEventHandler<IPointerClickHandler>(current));
        data.PointerDrag.Reset(GetEventHandler<IDragHandler>(current));
        if (GameObject* d = data.PointerDrag.Get())
            Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        // The up event goes to the object that was pressed, wherever the pointer is now.
        if (GameObject* p = data.PointerPress.Get())
            Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Handlers are compared, not the objects hit, so pressing a button's label and releasing
        // on its icon still clicks the button.
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(current);
        GameObject* click = data.PointerClick.Get();
        if (click && click == clickTarget && data.EligibleForClick) {
            Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        } else if (data.Dragging && data.PointerDrag) {
            // The drop comes before the end of the drag, so its handler still sees Dragging and
            // PointerDrag set.
            ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
        }
        if (data.Dragging)
            if (GameObject* d = data.PointerDrag.Get())
                Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.EligibleForClick = false;
        data.PointerPress.Reset();
        data.RawPointerPress.Reset();
        data.PointerClick.Reset();
        data.PointerDrag.Reset();
        data.Dragging = false;
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.PointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.Dragging) {
        Vector2 d = data.PressPosition - data.Position;
        float threshold = float(_dragThreshold);
        // Squared lengths are compared, which avoids a square root. With a threshold of 10, a move
        // of (6, 8) gives 100 against 100 and starts the drag.
        if (!data.UseDragThreshold || glm::dot(d, d) >= threshold * threshold) {
            // Begin handlers run before Dragging is set; the first OnDrag follows in this same
            // call.
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.Dragging = true;
            data.EligibleForClick = false;  // a drag is never also a click
        }
    }
    if (!data.Dragging) return;
    // Once dragging, the press is no longer a click: its object is released.
    if (GameObject* p = data.PointerPress.Get(); p && p != drag) {
        // When the pressed object is also the dragged one, it keeps its press and gets the up
        // event at the release.
        Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.EligibleForClick = false;
        data.PointerPress.Reset();
        data.RawPointerPress.Reset();
    }
    if (GameObject* d = data.PointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessPointer(PointerState& state, bool pressed, bool released, Vector2 position, Vector2 delta) {
    PointerEventData& data = state.data;
    data.Position = position;
    data.Delta = delta;
    RaycastAll(data, _results);
    data.PointerCurrentRaycast = _results.empty() ? RaycastResult{} : _results.front();
    // Only the front hit decides: a UI graphic behind a hit from another kind of caster does not
    // count.
    state.overUI = !_results.empty() && dynamic_cast<GraphicRaycaster*>(_results.front().module) != nullptr;
    GameObject* current = data.PointerCurrentRaycast.gameObject;
    data.EnterEventCamera.Reset(data.PointerCurrentRaycast.module ? data.PointerCurrentRaycast.module->EventCamera() : nullptr);

    // Hover is settled first, so an object has had its enter event before it is pressed.
    HandleEnterExit(data, current);
    if (pressed) state.down = true;
    ProcessPress(data, pressed, false);
    // A press and release in the same frame is a tap; skipping the drag keeps it a click.
    if (!pressed || !released) ProcessDrag(data);
    if (data.ScrollDelta != 0.0f)
        ExecuteHierarchy<IScrollHandler>(current, [&](IScrollHandler& h) { h.OnScroll(data); });
    if (released) {
        ProcessPress(data, false, true);
        state.down = false;
    }
}

// Closes an open press before the exits, so an object gets its up event while still hovered.
void EventSystem::ReleasePointer(PointerState& state) {
    if (state.down) ProcessPress(state.data, false, true);
    state.down = false;
    HandleEnterExit(state.data, nullptr);
}

void EventSystem::Process() {
    if (!_enabled) return;
    // Kept from frame to frame (taken out while in use, like the lists below).
    std::vector<int> seen = std::move(_seenFingers);
    seen.clear();
    auto wasSeen = [&seen](int finger) { return std::find(seen.begin(), seen.end(), finger) != seen.end(); };
    int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        // The wheel's pinch stand-in fingers are a camera gesture, not pointers.
        if (t.fingerId == Input::kPinchFingerA || t.fingerId == Input::kPinchFingerB) continue;
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        auto [it, fresh] = _pointers.try_emplace(t.fingerId);
        PointerState& state = it->second;
        state.data.PointerId = t.fingerId;
        // A new pointer has no earlier position, so its first step counts as no movement.
        Vector2 delta = fresh ? Vector2(0.0f) : t.position - state.data.Position;
        if (state.down && began) ReleasePointer(state);  // a lost end: close the old press first
        if (!state.down && !began && !ended) began = true;  // a touch we never saw begin
        // The wheel belongs to pointer 0 alone; otherwise one turn would scroll once for every
        // finger.
        state.data.ScrollDelta = t.fingerId == 0 ? Input::mouseScrollDelta() : 0.0f;
        ProcessPointer(state, began, ended, t.position, delta);
        seen.push_back(t.fingerId);
    }
    // The mouse is pointer 0 when no touch 0 is reported: it hovers, and its left button
    // presses (for input modules that do not turn the mouse into a touch).
    Vector2 mouse = Input::mousePosition();
    if (!_mouseKnown) {  // the first reading is where the mouse is, not a movement
        _lastMouse = mouse;
        _mouseKnown = true;
    }
    // When touch 0 is reported the mouse is skipped, or the same pointer would be handled twice in
    // one frame.
    if (!wasSeen(0)) {
        bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        bool held = Input::GetMouseButton(0);
        auto it = _pointers.find(0);
        bool moved = mouse != _lastMouse;
        float wheel = Input::mouseScrollDelta();
        // Once pointer 0 exists it is processed on every pass, even when idle, so hover follows
        // objects that move under a still mouse.
        if (down || up || held || moved || wheel != 0.0f || it != _pointers.end()) {
            auto [jt, fresh] = _pointers.try_emplace(0);
            PointerState& state = jt->second;
            state.data.PointerId = 0;
            // After a touch ends the pointer stays where it was until the mouse really moves.
            Vector2 pos = (moved || down || held || fresh) ? mouse : state.data.Position;
            Vector2 delta = fresh ? Vector2(0.0f) : pos - state.data.Position;
            if (state.down && !held && !up) up = true;  // the press vanished
            state.data.ScrollDelta = wheel;
            // A second down during an open press is ignored, and an up counts only if a press is
            // open or starts now.
            ProcessPointer(state, down && !state.down, up && (state.down || down), pos, delta);
        }
    }
    // Updated even while touch 0 is in charge, so mouse positions reported during the touch do not
    // count as movement once it ends.
    _lastMouse = mouse;
    // Fingers other than 0 leave when they lift; a pressed finger that vanished is released.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        PointerState& s = it->second;
        bool gone = !wasSeen(it->first) && it->first != 0;
        // The second test catches fingers that lifted in this pass: they were seen, but their
        // press is already closed. Pointer 0 keeps its entry so the mouse can go on hovering.
        if (gone || (it->first != 0 && !s.down)) {
            ReleasePointer(s);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }
    _seenFingers = std::move(seen);
}

}  // namespace engine::ui
