#pragma once
// An on/off switch: each click flips it; its graphic (a check mark) shows when on. Toggles in a
// group are exclusive: turning one on turns the others off, and unless the group allows it the
// last one cannot be switched off.
#include "engine/ui/Selectable.h"
#include "engine/event/SceneEvent.h"

#include <vector>

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "Toggle"; }

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    /// Sets the value without raising OnValueChanged.
    void SetIsOnWithoutNotify(bool on);

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    SceneEvent<bool> OnValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheck();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
};

class ToggleGroup : public Component {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "ToggleGroup"; }

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    /// Called by a toggle of the group that turned on: the others turn off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace engine::ui
