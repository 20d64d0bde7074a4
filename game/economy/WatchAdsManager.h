#pragma once
// The rewarded placement: loads it, shows it, and turns the advert service's reports into the
// events the watch-adverts button, the hint window and the level's completion listen to. It is
// also the level's advert (Hooks().adverts) while it lives.
//
// An outcome that never comes must not hold anything: a show with no outcome after
// kOutcomeTimeoutSeconds (real time) counts as failed, and an outcome that arrives after that
// gives nothing.
#include "game/core/MonoSingleton.h"
#include "game/level/LevelHooks.h"
#include "game/services/IAdvertService.h"

#include <string>

namespace game {

class WatchAdsManager : public MonoSingleton<WatchAdsManager>, public ILevelAdverts, public IAdsListener {
public:
    static constexpr const char* PLACEMENT_ID_ANDROID = "Rewarded_Android";
    static constexpr const char* PLACEMENT_ID_IOS = "Rewarded_iOS";
    static constexpr float kOutcomeTimeoutSeconds = 30.0f;

    static void RegisterType();
    const char* TypeName() const override { return "WatchAdsManager"; }

    WatchAdsManager();

    const std::string& PlacementId() const { return _placementID; }
    /// The service has the placement ready (and nothing of ours is showing).
    bool IsReady() const;
    /// The rewarded showing: watched to the end, it raises OnAdsFinished.
    void ShowRewardedVideo() override;
    /// The same placement after a level: no reward, skippable after a few seconds.
    void ShowCompletionVideo() override;
    void LoadAds();
    /// A show is on its way and its outcome has not come yet.
    bool AwaitingOutcome() const { return _awaitingOutcome; }

    engine::Event<> OnAdsReady;
    engine::Event<> OnAdsDidStart;
    // OnAdsFinished, OnAdsSkipped, OnAdsFailed and OnAdsDidError come with ILevelAdverts.

    // The service's reports.
    void OnAdvertReady(const std::string& placementId) override;
    void OnAdvertError(const std::string& message) override;
    void OnAdvertStart(const std::string& placementId) override;
    void OnAdvertFinish(const std::string& placementId, ShowResult result) override;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool rewarded);
    void GiveUp();

    std::string _placementID;
    bool _listening = false;
    bool _awaitingOutcome = false;
    float _waitedSeconds = 0.0f;
};

}  // namespace game
