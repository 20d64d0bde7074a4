/*
 * Switches groups of scene objects on and off to match the screen orientation. BaseWindow calls
 * the two mode methods when the orientation changes; WindowView is a separate component that
 * switches just its own object.
 */
#include "game/windows/WindowOrientationView.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace WindowsSystem::Core {
namespace {
void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    // Empty references and destroyed objects are skipped.
    for (const auto& ref : objects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

void WindowOrientationView::RegisterType() {
    engine::meta::Class<WindowOrientationView>("WindowOrientationView")
        .Base<engine::Component>()
        .Field("_landscapeViews", &WindowOrientationView::_landscapeViews)
        .Field("_portraitViews", &WindowOrientationView::_portraitViews);
}

void WindowOrientationView::OnPortraitModeEnable() {
    // Hiding comes first, so an object in both lists ends up visible: it is switched off here and
    // on again by the next call.
    SetAllActive(_landscapeViews, false);
    SetAllActive(_portraitViews, true);
}

void WindowOrientationView::OnLandscapeModeEnable() {
    // The same order as for portrait keeps shared objects visible here too.
    SetAllActive(_portraitViews, false);
    SetAllActive(_landscapeViews, true);
}

void WindowView::RegisterType() {
    engine::meta::Class<WindowView>("WindowView")
        .Base<engine::Component>()
        .Field("_isVerticalVersion", &WindowView::_isVerticalVersion)
        .Method("EnableView", &WindowView::EnableView)
        .Method("DisableView", &WindowView::DisableView);
}

void WindowView::EnableView() { gameObject()->SetActive(true); }

void WindowView::DisableView() { gameObject()->SetActive(false); }

}  // namespace WindowsSystem::Core
