#pragma once
// Swaps a window between its portrait and landscape layouts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace WindowsSystem::Core {

class WindowOrientationView : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowOrientationView"; }

    /// Hides the landscape objects, then shows the portrait ones.
    void OnPortraitModeEnable();
    /// Hides the portrait objects, then shows the landscape ones.
    void OnLandscapeModeEnable();

private:
    std::vector<engine::Ref<engine::GameObject>> _landscapeViews;
    std::vector<engine::Ref<engine::GameObject>> _portraitViews;
};

/// A plain switchable part of a window (one of its layouts).
class WindowView : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowView"; }

    bool IsVertical() const { return _isVerticalVersion; }
    bool IsInited() const { return _isInited; }
    void SetIsInited(bool inited) { _isInited = inited; }

    void EnableView();
    void DisableView();

private:
    bool _isVerticalVersion = false;
    bool _isInited = false;
};

}  // namespace WindowsSystem::Core
