#pragma once
// The base of the game's interface elements (menu screens, the inventory bar and its items, the
// tutorial text and fingers). IsActive is the element's own shown/hidden state, kept apart from
// its object's active flag: Init switches the object off but leaves IsActive as it was, so a
// following Show() does nothing and ShowWithoutHeirs(true) forces the element back on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class RectTransform;
}

namespace game {

class UIElement : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIElement"; }

    bool IsActive() const { return _isActive; }
    bool InputLocked() const { return _inputLocked; }
    engine::RectTransform* RectTransform() const;

    /// Switches the object off and caches its rectangle.
    virtual void Init();
    virtual bool Show();
    virtual bool Hide();
    /// Hide(), then the callback when given.
    virtual void Hide(std::function<void()> onComplete);

    /// False when already shown and not forced; else shown and true.
    bool ShowWithoutHeirs(bool harShow);
    /// False when already hidden and not forced; else hidden and true.
    bool HideWithoutHeirs(bool hardHide);

    void LockInput() { _inputLocked = true; }
    void UnlockInput() { _inputLocked = false; }

protected:
    bool _isActive = false;
    bool _inputLocked = false;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace game
