/*
 * Switches the pages and button looks of tabs, at once or with an animation, while _status records
 * the stage. Open and Close start a change; OnOpenAnimPlayed and OnCloseAnimPlayed finish it,
 * called directly when there is nothing to play. TabsController holds the tabs, remembers the open
 * one and raises onTabChanged. BaseScrollRectTab adds arrow stepping of the scroll position within
 * 0 to 1.
 */
#include "game/windows/BaseTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/ScrollRect.h"
#include "game/windows/BaseWindowAnimController.h"

#include <algorithm>

namespace WindowsSystem::Core {

void BaseTab::RegisterType() {
    engine::meta::Class<BaseTab>("BaseTab")
        .Base<engine::Component>()
        .Field("_tabIndex", &BaseTab::_tabIndex)
        .Field("_tabRoot", &BaseTab::_tabRoot)
        .Field("_tabButtonEnabledView", &BaseTab::_tabButtonEnabledView)
        .Field("_tabButtonDisabledView", &BaseTab::_tabButtonDisabledView)
        .Field("_isClosable", &BaseTab::_isClosable)
        .Field("_isButtonStatic", &BaseTab::_isButtonStatic)
        .Field("_openAnimName", &BaseTab::_openAnimName)
        .Field("_closeAnimName", &BaseTab::_closeAnimName)
        .Field("_animController", &BaseTab::_animController)
        .Method("Open", &BaseTab::Open)
        .Method("Close", &BaseTab::Close)
        .Method("CloseImmediately", &BaseTab::CloseImmediately);
}

engine::RectTransform* BaseTab::Root() const { return _tabRoot.Get(); }

// Needs both a controller and a name; an empty name turns the animation off for that direction
// alone.
bool BaseTab::Animated(const std::string& animName) const { return _animController && !animName.empty(); }

void BaseTab::ShowButton(bool enabled) {
    // A static button keeps its look whatever the tab does.
    if (_isButtonStatic) return;
    if (engine::GameObject* on = _tabButtonEnabledView.Get()) on->SetActive(enabled);
    if (engine::GameObject* off = _tabButtonDisabledView.Get()) off->SetActive(!enabled);
}

void BaseTab::Open() {
    ShowButton(true);
    if (engine::RectTransform* root = _tabRoot.Get()) root->gameObject()->SetActive(true);
    if (!Animated(_openAnimName)) {
        OnOpenAnimPlayed();
        return;
    }
    // Without this, a tab that is opening or already open would play its animation again.
    if (_status == Core::Status::Opening || _status == Core::Status::Opened) return;
    _status = Core::Status::Opening;
    // The animation may end after the tab is destroyed, so the callback holds a Ref and checks it.
    // It is set before Play so that it is in place when playback ends.
    engine::Ref<BaseTab> self(this);
    _animController->OnPlayed([self] {
        if (BaseTab* tab = self.Get()) tab->OnOpenAnimPlayed();
    });
    _animController->Play(_openAnimName);
}

void BaseTab::Close() {
    ShowButton(false);
    if (!Animated(_closeAnimName)) {
        OnCloseAnimPlayed();
        return;
    }
    // Close may interrupt an opening: the Opening status passes this check and becomes Closing.
    if (_status == Core::Status::Closed || _status == Core::Status::Closing) return;
    _status = Core::Status::Closing;
    engine::Ref<BaseTab> self(this);
    _animController->OnPlayed([self] {
        if (BaseTab* tab = self.Get()) tab->OnCloseAnimPlayed();
    });
    _animController->Play(_closeAnimName);
}

void BaseTab::CloseImmediately() {
    ShowButton(false);
    // Set before OnCloseAnimPlayed, whose reopened test could otherwise see Opened and leave the
    // page shown.
    _status = Core::Status::Closed;
    OnCloseAnimPlayed();
}

void BaseTab::OnOpenAnimPlayed() { _status = Core::Status::Opened; }

void BaseTab::OnCloseAnimPlayed() {
    // A close animation that ends after the tab was opened again keeps the page shown.
    const bool reopened =
        Animated(_openAnimName) && (_status == Core::Status::Opening || _status == Core::Status::Opened);
    // The page is hidden here and not in Close, so it stays visible while the close animation
    // plays.
    if (!reopened)
        if (engine::RectTransform* root = _tabRoot.Get()) root->gameObject()->SetActive(false);
    _status = Core::Status::Closed;
}

void BaseScrollRectTab::RegisterType() {
    engine::meta::Class<BaseScrollRectTab>("BaseScrollRectTab")
        .Base<BaseTab>()
        .Field("_scrollController", &BaseScrollRectTab::_scrollController)
        .Field("ArrowScrollStep", &BaseScrollRectTab::_arrowScrollStep)
        .Method("ResetScrollToStart", &BaseScrollRectTab::ResetScrollToStart)
        .Method("OnLeftArrowClick", &BaseScrollRectTab::OnLeftArrowClick)
        .Method("OnRightArrowClick", &BaseScrollRectTab::OnRightArrowClick)
        .Method("OnTopArrowClick", &BaseScrollRectTab::OnTopArrowClick)
        .Method("OnBottomArrowClick", &BaseScrollRectTab::OnBottomArrowClick);
}

void BaseScrollRectTab::ResetScrollToStart() {
    engine::ui::ScrollRect* scroll = _scrollController.Get();
    if (!scroll) return;
    if (scroll->Vertical())
        scroll->SetVerticalNormalizedPosition(1.0f);
    else
        scroll->SetHorizontalNormalizedPosition(0.0f);
}

// Adds delta and clamps the result, so a step of 0.1 from 0.95 ends at 1. Axis 0 is horizontal,
// any other value vertical.
void BaseScrollRectTab::Step(int axis, float delta) {
    engine::ui::ScrollRect* scroll = _scrollController.Get();
    if (!scroll) return;
    if (axis == 0)
        scroll->SetHorizontalNormalizedPosition(std::clamp(scroll->HorizontalNormalizedPosition() + delta, 0.0f, 1.0f));
    else
        scroll->SetVerticalNormalizedPosition(std::clamp(scroll->VerticalNormalizedPosition() + delta, 0.0f, 1.0f));
}

void BaseScrollRectTab::OnLeftArrowClick() { Step(0, -_arrowScrollStep); }
void BaseScrollRectTab::OnRightArrowClick() { Step(0, _arrowScrollStep); }
// Vertical position 1 is the top, hence the plus sign for going up.
void BaseScrollRectTab::OnTopArrowClick() { Step(1, _arrowScrollStep); }
void BaseScrollRectTab::OnBottomArrowClick() { Step(1, -_arrowScrollStep); }

void TabsController::RegisterType() {
    engine::meta::Class<TabsController>("TabsController")
        .Base<engine::Component>()
        .Field("_tabs", &TabsController::_tabs)
        .Method("SwitchTab", &TabsController::SwitchTab)
        .Method("CloseCurrentOpenedTabSilently", &TabsController::CloseCurrentOpenedTabSilently);
}

// Calls Close on the tabs directly, so onTabChanged is not raised and no tab counts as open
// afterwards.
void TabsController::Awake() {
    for (const auto& ref : _tabs)
        if (BaseTab* tab = ref.Get()) tab->Close();
}

// Empty entries come back as nullptr, which keeps positions equal to the indices SwitchTab takes.
std::vector<BaseTab*> TabsController::Tabs() const {
    std::vector<BaseTab*> out;
    for (const auto& ref : _tabs) out.push_back(ref.Get());
    return out;
}

void TabsController::SwitchTab(int32_t tabIndex) {
    // An index out of range is ignored and leaves the open tab as it is.
    if (tabIndex < 0 || tabIndex >= int32_t(_tabs.size())) return;
    BaseTab* target = _tabs[size_t(tabIndex)].Get();
    // With tab 0 open, SwitchTab(2) closes 0, opens 2 and raises only (2, true). SwitchTab(0)
    // raises (0, false) if that tab is closable and otherwise does nothing.
    if (BaseTab* current = _currentOpenedTab.Get()) {
        const bool same = current == target;
        if (same && !current->IsClosable()) return;
        current->Close();
        // Cleared before the event, so handlers of a close find no open tab.
        _currentOpenedTab.Reset();
        if (same) {
            onTabChanged.Invoke(tabIndex, false);
            return;
        }
    }
    // An empty entry still closes the previous tab, but raises no event.
    if (!target) return;
    target->Open();
    _currentOpenedTab.Reset(target);
    // Not changed by closing, so it names the tab opened last even when none is open now.
    _lastOpenedTabIndex = tabIndex;
    onTabChanged.Invoke(tabIndex, true);
}

void TabsController::CloseCurrentOpenedTabSilently() {
    // Skips both the close animation and onTabChanged.
    if (BaseTab* current = _currentOpenedTab.Get()) current->CloseImmediately();
    _currentOpenedTab.Reset();
}

}  // namespace WindowsSystem::Core
