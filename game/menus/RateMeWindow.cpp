/*
 * Turns the three answers to the rating request into actions: open the store page, close, or close
 * and set the lasting refusal. The first ends through the base window's accept and the other two
 * through its decline.
 */
#include "game/menus/RateMeWindow.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/Browser.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/services/RateMeWindowManager.h"

namespace game {

void RateMeWindow::RegisterType() {
    engine::meta::Class<RateMeWindow>("RateMeWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Method("OnRateClick", &RateMeWindow::OnRateClick)
        .Method("OnLaterClick", &RateMeWindow::OnLaterClick)
        .Method("OnNeverClick", &RateMeWindow::OnNeverClick);
}

void RateMeWindow::OnRateClick() {
    const GameSettings* settings = Managers::GameSettings();
    const std::string url = settings ? settings->StorePageUrl() : std::string();
    if (url.empty())
        engine::Log::Warning("RateMe: this build names no store page");
    else
        engine::Browser::Open(url);
    // Accepts even when no address was found, so the window does not stay open on a build without
    // a store page.
    OnAccept();
}

void RateMeWindow::OnLaterClick() { OnDecline(); }

void RateMeWindow::OnNeverClick() {
    RateMeWindowManager::SetNeverShowIsEnable(true);
    engine::Log::Info("RateMe: the player asked never to be asked again");
    OnDecline();
}

}  // namespace game
