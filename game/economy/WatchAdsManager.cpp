/*
 * Stands between the advert service and the game: it requests and shows one placement, and turns
 * the service's callbacks into events for the level and the watch-adverts button. Show starts a
 * wait, held in _awaitingOutcome, which a finish, an error or the timeout in Update ends. While it
 * lasts IsReady is false, and a finish that comes after it gives nothing. Init must run first to
 * register the listener and the level's hook; OnDestroy takes both back.
 */
#include "game/economy/WatchAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "game/services/AdvertService.h"

#include <memory>

namespace game {

void WatchAdsManager::RegisterType() {
    engine::meta::Class<WatchAdsManager>("WatchAdsManager")
        .Base<engine::Component>()
        .Field("dontDestroyOnLoad", &WatchAdsManager::dontDestroyOnLoad)
        .Method("ShowRewardedVideo", &WatchAdsManager::ShowRewardedVideo)
        .Method("LoadAds", &WatchAdsManager::LoadAds);
}

WatchAdsManager::WatchAdsManager()
#if defined(__APPLE__)
    : _placementID(PLACEMENT_ID_IOS) {
}
#else
    : _placementID(PLACEMENT_ID_ANDROID) {
}
#endif

void WatchAdsManager::Init() {
    AdvertService::Active().AddListener(this);
    _listening = true;
    // The level reaches the advert through its hooks; the manager owns itself, so the hook
    // holds it without owning it and is cleared when the manager goes.
    Hooks().adverts = std::shared_ptr<ILevelAdverts>(std::shared_ptr<void>(), static_cast<ILevelAdverts*>(this));
    LoadAds();
}

void WatchAdsManager::OnDestroy() {
    // Asks for the installed service instead of Active(), and copes with none being there when the
    // manager goes.
    if (_listening)
        if (IAdvertService* service = AdvertService::Installed()) service->RemoveListener(this);
    _listening = false;
    // The hook is cleared only if it still points here, so a manager that has since taken it over
    // keeps it.
    if (Hooks().adverts.get() == static_cast<ILevelAdverts*>(this)) Hooks().adverts.reset();
}

bool WatchAdsManager::IsReady() const {
    return !_awaitingOutcome && AdvertService::Active().IsReady(_placementID);
}

void WatchAdsManager::LoadAds() {
    AdvertService::Active().Load(_placementID);
}

void WatchAdsManager::ShowRewardedVideo() {
    Show(true);
}

void WatchAdsManager::ShowCompletionVideo() {
    Show(false);
}

void WatchAdsManager::Show(bool rewarded) {
    // The wait is opened before the service is called, because an outcome delivered inside Show
    // would otherwise be dismissed as late.
    _awaitingOutcome = true;
    _waitedSeconds = 0.0f;
    AdvertService::Active().Show(_placementID, ShowOptions{.rewarded = rewarded});
}

void WatchAdsManager::Update() {
    if (!_awaitingOutcome) return;
    // Unscaled time keeps the timeout running while the game is paused or slowed.
    _waitedSeconds += engine::Time::unscaledDeltaTime();
    if (_waitedSeconds >= kOutcomeTimeoutSeconds) GiveUp();
}

void WatchAdsManager::GiveUp() {
    // Closing the wait first means that a finish arriving later takes the late branch of
    // OnAdvertFinish, so one show cannot report both a failure and a reward.
    _awaitingOutcome = false;
    engine::Log::Warning("adverts: no outcome after {:.0f} s: counted as failed, nothing given", kOutcomeTimeoutSeconds);
    ILevelAdverts::OnAdsFailed.Invoke();
    LoadAds();
}

void WatchAdsManager::OnAdvertReady(const std::string& placementId) {
    if (placementId == _placementID) OnAdsReady.Invoke();
}

void WatchAdsManager::OnAdvertError(const std::string& message) {
    // Nothing was shown, so no outcome will follow.
    _awaitingOutcome = false;
    engine::Log::Error("adverts: {}", message);
    ILevelAdverts::OnAdsDidError.Invoke(message);
}

void WatchAdsManager::OnAdvertStart(const std::string&) {
    OnAdsDidStart.Invoke();
}

void WatchAdsManager::OnAdvertFinish(const std::string& placementId, ShowResult result) {
    if (!_awaitingOutcome) {
        engine::Log::Warning("adverts: {} ended ({}) after the wait was given up: nothing given", placementId,
                             ShowResultName(result));
        LoadAds();
        return;
    }
    // Cleared before the events go out, so listeners find the manager no longer waiting. The next
    // advert is requested after they have run, whichever result came.
    _awaitingOutcome = false;
    switch (result) {
        case ShowResult::Failed:
            engine::Log::Info("ADD FAILED");
            ILevelAdverts::OnAdsFailed.Invoke();
            break;
        case ShowResult::Skipped:
            engine::Log::Info("ADD SKIPPED");
            ILevelAdverts::OnAdsSkipped.Invoke();
            break;
        case ShowResult::Completed:
            engine::Log::Info("adverts: {} watched to the end", placementId);
            ILevelAdverts::OnAdsFinished.Invoke();
            break;
    }
    LoadAds();
}

}  // namespace game
