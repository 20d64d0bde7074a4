/*
 * Keeps an on/off switch, its check graphic and its exclusive group in step. Clicks and the two
 * setters go through Set, which applies the group's rule, stores the value, updates the graphic
 * and then raises the event. When a toggle turns on, the group switches the others off by writing
 * their state directly, so the keep-one-on rule in Set does not hold them back.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) g->Register(this);
    ShowCheck();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic.Reset(graphic);
    ShowCheck();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group.Reset(group);
    if (group) {
        group->Register(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::ShowCheck() {
    if (Graphic* g = _graphic.Get()) {
        // Only the tint's alpha changes, so hiding the check leaves the tint's other channels
        // alone.
        Color t = g->CanvasTint();
        t.a = _isOn ? 1.0f : 0.0f;
        g->SetCanvasTint(t);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.Get();
    // The last toggle of a group that forbids switching off stays on.
    if (!on && group && !group->AllowSwitchOff() && IsActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles())
            if (t != this) othersOn = true;
        if (!othersOn) return;
    }
    _isOn = on;
    ShowCheck();
    // Runs after _isOn is stored. Listeners of the toggles switched off here hear false before
    // this toggle's listeners hear true.
    if (on && group) group->NotifyToggleOn(this, notify);
    if (notify) OnValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.Button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : _toggles)
        if (r.Get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Dead references are swept out along with t.
    _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(),
                                  [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                   _toggles.end());
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsOn() && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Walks a copy, since a listener may register or unregister toggles and so change _toggles
    // during the loop.
    auto toggles = _toggles;
    for (auto& r : toggles) {
        Toggle* t = r.Get();
        if (!t || t == toggle || !t->IsOn()) continue;
        t->_isOn = false;
        t->ShowCheck();
        if (notify) t->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = _allowSwitchOff;
    // Lifted for the loop, because Set would otherwise refuse to turn off the last active toggle
    // that is on.
    _allowSwitchOff = true;
    auto toggles = _toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.Get()) t->Set(false, notify);
    _allowSwitchOff = old;
}

}  // namespace engine::ui
