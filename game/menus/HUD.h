#pragma once
// The in-level window: the inventory bar, the item close-up, the dragged-item image, the
// tutorial text and fingers, the tap-to-continue labels, and the back, hint, stop-hint and
// settings buttons. The level, hint and tutorial code show and hide the buttons through it.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/menus/UIElement.h"
#include "game/windows/BaseWindow.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// What the HUD needs of the inventory bar when a level is completed.
class IInventoryBar {
public:
    virtual ~IInventoryBar() = default;
    virtual bool IsOpened() const = 0;
    virtual void SwitchInventory() = 0;
    /// Switches the bar's open/close button off.
    virtual void DisableInventoryButton() = 0;
};

class HUD : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "HUD"; }

    /// The open HUD window, or null.
    static HUD* Current();
    /// Stops the hint that runs (set by the hint code; empty: the button does nothing).
    static std::function<void()>& StopHint();
    /// Points the level's HUD hooks at the open HUD (kept when already set).
    static void InstallLevelHooks();

    UIElement* Inventory() const { return _inventory.Get(); }
    /// The inventory bar, when the level's code makes it rather than the template.
    void SetInventory(UIElement* bar) { _inventory.Reset(bar); }
    UIElement* DraggableItem() const { return _draggableItem.Get(); }
    UIElement* SpriteItem() const { return _spriteItem.Get(); }
    UIElement* TutorialText() const { return _tutorialText.Get(); }
    UIElement* TutorialFingers() const { return _tutorialFingers.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& TapToContinueText() const {
        return _tapToContinueText;
    }
    /// World positions of the two buttons, where tutorial fingers point.
    engine::Vector3 BackButtonPosition() const;
    engine::Vector3 HintButtonPosition() const;

    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;
    /// The level starts: the bar, the tutorial text and fingers show, the close-up hides.
    void Show();
    void OnHintBClick();
    void OnStopHintBClick();
    void OnSettingsBClick();
    void OnBackButtonClick() override;
    void EnableBackButton();
    void DisableBackButton();
    void EnableHintButton();
    void DisableHintButton();
    void EnableStopHintButton();
    void DisableStopHintButton();
    void OnLevelCompleted();

    engine::GameObject* SettingsButton() const { return _settingsButton.Get(); }
    engine::GameObject* BackButton() const { return _backButton.Get(); }
    engine::GameObject* HintButton() const { return _hintButton.Get(); }
    engine::GameObject* StopHintButton() const { return _stopHintButton.Get(); }

private:
    engine::Ref<UIElement> _inventory;
    engine::Ref<UIElement> _draggableItem;
    engine::Ref<UIElement> _spriteItem;
    engine::Ref<UIElement> _tutorialText;
    engine::Ref<UIElement> _tutorialFingers;
    std::vector<engine::Ref<engine::GameObject>> _tapToContinueText;
    engine::Ref<engine::GameObject> _settingsButton;
    engine::Ref<engine::GameObject> _backButton;
    engine::Ref<engine::GameObject> _hintButton;
    engine::Ref<engine::GameObject> _stopHintButton;
};

}  // namespace game
