#pragma once
// Fades and gates a whole subtree: alpha multiplies into every graphic below, interactable
// switches the controls below off, blocksRaycasts lets pointers through. Nested groups
// multiply (alpha) and combine with AND, unless a group ignores its parents.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "CanvasGroup"; }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// Product of the alphas of the enabled groups on `go` and its parents.
    static float EffectiveAlpha(const GameObject* go);
    /// False when an enabled group on `go` or a parent is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    /// False when an enabled group on `go` or a parent does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
