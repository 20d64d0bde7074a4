#pragma once
// Pages of a window switched by tab buttons. A tab shows its page and its button's enabled look
// when it opens (after its open animation, when it has one) and the reverse when it closes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/windows/WindowsTypes.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace WindowsSystem::Core {

namespace Animations {
class BaseWindowAnimController;
}

class ITab {
public:
    virtual ~ITab() = default;
    virtual int Index() const = 0;
    virtual engine::RectTransform* Root() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class BaseTab : public engine::Component, public ITab {
public:
    static void RegisterType();
    const char* TypeName() const override { return "BaseTab"; }

    int Index() const override { return _tabIndex; }
    engine::RectTransform* Root() const override;
    bool IsClosable() const { return _isClosable; }
    Core::Status Status() const { return _status; }

    virtual void SetData(const std::vector<engine::Ref<engine::Object>>& data) {}
    void Open() override;
    void Close() override;
    /// Closes with no animation.
    void CloseImmediately();
    virtual void OnOpenAnimPlayed();
    virtual void OnCloseAnimPlayed();

protected:
    bool Animated(const std::string& animName) const;
    void ShowButton(bool enabled);

    int32_t _tabIndex = 0;
    engine::Ref<engine::RectTransform> _tabRoot;
    engine::Ref<engine::GameObject> _tabButtonEnabledView;
    engine::Ref<engine::GameObject> _tabButtonDisabledView;
    bool _isClosable = false;
    bool _isButtonStatic = false;
    std::string _openAnimName = "default_tab_open";
    std::string _closeAnimName = "default_tab_close";
    engine::Ref<Animations::BaseWindowAnimController> _animController;
    Core::Status _status = Core::Status::Closed;
};

/// A tab whose page scrolls, with arrow buttons that step the scroll position.
class BaseScrollRectTab : public BaseTab {
public:
    static void RegisterType();
    const char* TypeName() const override { return "BaseScrollRectTab"; }

    /// Step of the arrow buttons in normalised scroll units.
    float ArrowScrollStep() const { return _arrowScrollStep; }
    void SetArrowScrollStep(float step) { _arrowScrollStep = step; }

    /// A vertical view goes to its top, any other to its left end.
    void ResetScrollToStart();
    void OnLeftArrowClick();
    void OnRightArrowClick();
    void OnTopArrowClick();
    void OnBottomArrowClick();

protected:
    void Step(int axis, float delta);

    engine::Ref<engine::ui::ScrollRect> _scrollController;
    float _arrowScrollStep = 0.1f;
};

/// Opens one tab at a time.
class TabsController : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "TabsController"; }

    /// Opens tab `tabIndex` (closing the open one); on the open, closable tab it closes it.
    void SwitchTab(int32_t tabIndex);
    void CloseCurrentOpenedTabSilently();

    std::vector<BaseTab*> Tabs() const;
    BaseTab* CurrentOpenedTab() const { return _currentOpenedTab.Get(); }
    int32_t LastOpenedTabIndex() const { return _lastOpenedTabIndex; }

    /// Tab index, opened (true) or closed (false).
    engine::Event<int32_t, bool> onTabChanged;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<BaseTab>> _tabs;
    engine::Ref<BaseTab> _currentOpenedTab;
    int32_t _lastOpenedTabIndex = 0;
};

}  // namespace WindowsSystem::Core
