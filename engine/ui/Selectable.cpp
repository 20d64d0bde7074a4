/*
 * Reduces pointer and selection events to three flags and derives one SelectionState from them,
 * which picks the tint for the target graphic. Handlers only set flags and then call ApplyState,
 * which works the state out afresh, so no transitions have to be tracked. Disabling the component
 * clears the flags and the tint, and enabling it applies the current state again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Selectable::Awake() {
    // A graphic assigned earlier is kept; only an empty reference falls back to the Graphic on the
    // same object.
    if (!_targetGraphic) _targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    // Selection is dropped only if this object holds it, so disabling one control leaves another's
    // selection alone.
    if (!value && EventSystem::Current().CurrentSelectedGameObject() == gameObject())
        EventSystem::Current().SetSelectedGameObject(nullptr);
    ApplyState();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The tint lives on the graphic, so the old one goes back to white before it is let go; it
    // would otherwise keep the last state's colour.
    if (Graphic* old = _targetGraphic.Get()) old->SetCanvasTint(Color(1.0f));
    _targetGraphic.Reset(graphic);
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyState();
}

SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // The order of these tests is the priority. A press that slides off the control falls back to
    // Selected or Normal, and shows as Pressed again on return, because _pointerDown stays set.
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    if (_selected) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    Color c = _colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal: c = _colors.normalColor; break;
        case SelectionState::Highlighted: c = _colors.highlightedColor; break;
        case SelectionState::Pressed: c = _colors.pressedColor; break;
        case SelectionState::Selected: c = _colors.selectedColor; break;
        case SelectionState::Disabled: c = _colors.disabledColor; break;
    }
    g->SetCanvasTint(c * _colors.colorMultiplier);
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    _pointerInside = _pointerDown = _selected = false;
    if (Graphic* g = _targetGraphic.Get()) g->SetCanvasTint(Color(1.0f));
}

// Canvas groups can switch interaction off from above at any time.
void Selectable::Update() { ApplyState(); }

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState();
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.Button != PointerButton::Left) return;
    if (IsInteractable()) EventSystem::Current().SetSelectedGameObject(gameObject());
    // Recorded even while interaction is off; CurrentSelectionState answers Disabled first, so the
    // press does not show.
    _pointerDown = true;
    _pointerInside = true;  // a touch presses where it lands
    ApplyState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.Button != PointerButton::Left) return;
    _pointerDown = false;
    ApplyState();
}
void Selectable::OnSelect() {
    _selected = true;
    ApplyState();
}
void Selectable::OnDeselect() {
    _selected = false;
    ApplyState();
}

}  // namespace engine::ui
