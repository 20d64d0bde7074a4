/*
 * Runs the in-level window: switches its buttons and elements on and off and forwards clicks to
 * the level, the hint code or the windows manager. Level code reaches it through function hooks
 * filled by InstallLevelHooks, which look up the current HUD at each call. OnOpen initialises the
 * elements and hides all but the dragged-item image; Show then reveals the bar and the tutorial
 * parts. Unset references are skipped.
 */
#include "game/menus/HUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/core/Managers.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/menus/UIElement.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

using WindowsSystem::Core::WindowsConstants;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.Get()) g->SetActive(active);
}

// A missing object gives the origin (0, 0, 0) and no error.
engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& go) {
    auto* g = go.Get();
    return g ? g->transform()->Position() : engine::Vector3(0.0f);
}

}  // namespace

void HUD::RegisterType() {
    engine::meta::Class<HUD>("HUD")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_inventory", &HUD::_inventory)
        .Field("_draggableItem", &HUD::_draggableItem)
        .Field("_spriteItem", &HUD::_spriteItem)
        .Field("_tutorialText", &HUD::_tutorialText)
        .Field("_tutorialFingers", &HUD::_tutorialFingers)
        .Field("_tapToContinueText", &HUD::_tapToContinueText)
        .Field("_settingsButton", &HUD::_settingsButton)
        .Field("_backButton", &HUD::_backButton)
        .Field("_hintButton", &HUD::_hintButton)
        .Field("_stopHintButton", &HUD::_stopHintButton)
        .Method("Show", &HUD::Show)
        .Method("OnHintBClick", &HUD::OnHintBClick)
        .Method("OnStopHintBClick", &HUD::OnStopHintBClick)
        .Method("OnSettingsBClick", &HUD::OnSettingsBClick)
        .Method("OnBackButtonClick", &HUD::OnBackButtonClick)
        .Method("EnableBackButton", &HUD::EnableBackButton)
        .Method("DisableBackButton", &HUD::DisableBackButton)
        .Method("EnableHintButton", &HUD::EnableHintButton)
        .Method("DisableHintButton", &HUD::DisableHintButton)
        .Method("EnableStopHintButton", &HUD::EnableStopHintButton)
        .Method("DisableStopHintButton", &HUD::DisableStopHintButton)
        .Method("OnLevelCompleted", &HUD::OnLevelCompleted);
}

HUD* HUD::Current() {
    auto* windows = Managers::WindowsManager();
    return windows ? windows->GetWindowById<HUD>(WindowsConstants::HUD) : nullptr;
}

// One callable shared by every HUD, created on first use. It is returned by reference so that the
// hint code can assign or clear it.
std::function<void()>& HUD::StopHint() {
    static std::function<void()> stop;
    return stop;
}

void HUD::InstallLevelHooks() {
    // Each hook is filled only while empty, so a handler set earlier wins and a second call
    // changes nothing. The lambdas capture no HUD and ask Current() each time, so they hold no
    // pointer that could outlive a closed window.
    LevelHooks& h = Hooks();
    if (!h.showHud)
        h.showHud = [] {
            if (HUD* hud = Current()) hud->Show();
        };
    if (!h.enableBackButton)
        h.enableBackButton = [](bool on) {
            if (HUD* hud = Current()) on ? hud->EnableBackButton() : hud->DisableBackButton();
        };
    if (!h.hideUIButtons)
        h.hideUIButtons = [](bool hide) {
            HUD* hud = Current();
            if (!hud) return;
            // The two directions are not mirror images: EnableHintButton also switches the
            // stop-hint button off, while hiding leaves that button as it was.
            if (hide) {
                hud->DisableBackButton();
                hud->DisableHintButton();
            } else {
                hud->EnableBackButton();
                hud->EnableHintButton();
            }
        };
    if (!h.enableHintButton)
        h.enableHintButton = [](bool on) {
            if (HUD* hud = Current()) on ? hud->EnableHintButton() : hud->DisableHintButton();
        };
    if (!h.enableStopHintButton)
        h.enableStopHintButton = [] {
            if (HUD* hud = Current()) hud->EnableStopHintButton();
        };
    if (!h.disableInventoryButton)
        h.disableInventoryButton = [] {
            HUD* hud = Current();
            // The bar is held as a UIElement, so the cast finds out whether it also implements
            // IInventoryBar. With no HUD, no bar or a bar of another type, nothing happens.
            if (auto* bar = hud ? dynamic_cast<IInventoryBar*>(hud->Inventory()) : nullptr) bar->DisableInventoryButton();
        };
    if (!h.hudLevelCompleted)
        h.hudLevelCompleted = [] {
            if (HUD* hud = Current()) hud->OnLevelCompleted();
        };
    // Unlike the other hooks this one needs no HUD, only the windows manager.
    if (!h.openWindow)
        h.openWindow = [](const std::string& id) {
            if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(id);
        };
}

engine::Vector3 HUD::BackButtonPosition() const {
    return PositionOf(_backButton);
}
engine::Vector3 HUD::HintButtonPosition() const {
    return PositionOf(_hintButton);
}

void HUD::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    SetActive(_backButton, false);
    for (auto& label : _tapToContinueText) SetActive(label, false);
    // All five are initialised before the loop below hides any of them.
    for (auto* element : {_inventory.Get(), _tutorialText.Get(), _tutorialFingers.Get(), _spriteItem.Get(),
                          _draggableItem.Get()})
        if (element) element->Init();
    // The dragged-item image is left out: it gets its Init above, but neither this method nor Show
    // changes its visibility.
    for (auto* element : {_inventory.Get(), _tutorialText.Get(), _tutorialFingers.Get(), _spriteItem.Get()})
        if (element) element->Hide();
}

void HUD::Show() {
    for (auto* element : {_inventory.Get(), _tutorialText.Get(), _tutorialFingers.Get()})
        if (element) element->Show();
    if (auto* item = _spriteItem.Get()) item->Hide();
}

void HUD::OnHintBClick() {
    // The window opens before the level hears of the click, and the level is told even when there
    // is no windows manager.
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::HINT);
    if (Level* level = Level::Instance()) level->OnHintButtonClick();
}

void HUD::OnStopHintBClick() {
    // Calling an empty std::function throws, hence the test first.
    if (StopHint()) StopHint()();
}

void HUD::OnSettingsBClick() {
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::GAME_OPTIONS);
}

void HUD::OnBackButtonClick() {
    if (Level* level = Level::Instance()) level->OnBackButtonClick();
}

void HUD::EnableBackButton() {
    SetActive(_backButton, true);
}
void HUD::DisableBackButton() {
    SetActive(_backButton, false);
}

// Offering a hint takes the stop-hint button away. The reverse does not hold: EnableStopHintButton
// leaves the hint button alone, so a caller that wants only the stop button must also call
// DisableHintButton.
void HUD::EnableHintButton() {
    SetActive(_hintButton, true);
    SetActive(_stopHintButton, false);
}

void HUD::DisableHintButton() {
    SetActive(_hintButton, false);
}
void HUD::EnableStopHintButton() {
    SetActive(_stopHintButton, true);
}
void HUD::DisableStopHintButton() {
    SetActive(_stopHintButton, false);
}

void HUD::OnLevelCompleted() {
    SetActive(_backButton, false);
    SetActive(_hintButton, false);
    // This only hides the button; a hint that is still running is not stopped from here.
    SetActive(_stopHintButton, false);
    auto* bar = dynamic_cast<IInventoryBar*>(_inventory.Get());
    if (bar) bar->DisableInventoryButton();
    SetActive(_settingsButton, false);
    // The bar is switched only while it reports itself open, so a closed one is left as it is.
    if (bar && bar->IsOpened()) bar->SwitchInventory();
}

}  // namespace game
