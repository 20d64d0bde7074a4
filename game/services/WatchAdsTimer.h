#pragma once
// The rewarded-advert cool-down: seconds left until the next viewing that is paid for by
// waiting, counted down once per second of game time and carried over between runs. The remote
// advert rules come with it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/persistence/WatchAdsData.h"

#include <cstdint>
#include <string>

namespace game {

class WatchAdsTimer : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WatchAdsTimer"; }

    /// Set once Initialize has begun; the remote rules may come later (RulesLoaded).
    static WatchAdsTimer* Instance() { return _instance.Get(); }
    static std::string DATA_LINK();

    /// Keeps the object across loads, resumes the stored countdown and fetches the rules.
    engine::Task<void> Initialize();

    int32_t CurrentValueSeconds() const { return _currentValueSeconds; }
    /// The remote rules: their defaults until the document has come (or failed).
    const WatchAdsData& BackendData() const { return _backendData; }
    bool RulesLoaded() const { return _rulesLoaded; }
    /// Takes rules that did not come through the download (tests; a document read elsewhere).
    void SetRules(const WatchAdsData& rules);
    bool TimerIsActive() const { return _timerIsActive; }

    /// Starts the countdown from the platform's delay.
    void ResetTimer();
    /// Starts the countdown unless it runs.
    void ActivateTimer();
    /// Stops the countdown and stores what is left.
    void DeactivateTimer();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    /// DelayForWatchAndroid on Android, DelayForWatchIOS everywhere else.
    int32_t PlatformDelay() const;

    static inline engine::Ref<WatchAdsTimer> _instance;
    int32_t _currentValueSeconds = 0;
    bool _timerIsActive = false;
    bool _countdownRunning = false;
    bool _rulesLoaded = false;
    WatchAdsData _backendData;
};

}  // namespace game
