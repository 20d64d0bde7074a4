#include "game/services/WatchAdsTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/persistence/JsonLoader.h"
#include "game/persistence/PrefKeys.h"

#include <algorithm>

namespace game {

void WatchAdsTimer::RegisterType() {
    engine::meta::Class<WatchAdsTimer>("WatchAdsTimer").Base<engine::Component>();
}

std::string WatchAdsTimer::DATA_LINK() {
    return JsonLoader::Address(WatchAdsData::DocumentPath);
}

engine::Task<void> WatchAdsTimer::Initialize() {
    engine::Ref<WatchAdsTimer> self(this);
    if (!gameObject()->transform()->Parent()) engine::DontDestroyOnLoad(gameObject());
    // What is left of a wait is never negative nor more than the longest wait the rules allow.
    const int64_t stored = engine::PlayerPrefs::GetInt64(PrefKeys::WATCH_ADS_TIMER_VALUE, 0);
    _currentValueSeconds = int(std::clamp<int64_t>(stored, 0, WatchAdsData::MaxDelaySeconds));
    if (stored != _currentValueSeconds)
        engine::Log::Warning("advert timer: stored wait {} s is out of range; {} s", stored, _currentValueSeconds);
    ActivateTimer();
    // Reachable at once: start-up may open the menu before the rules have come, and they are
    // taken whenever they do.
    _instance.Reset(this);
    const std::string link = DATA_LINK();
    if (link.empty())
        engine::Log::Info("advert timer: {} s left", _currentValueSeconds);
    else
        engine::Log::Info("advert timer: {} s left, loading {}", _currentValueSeconds, link);
    WatchAdsData data = co_await JsonLoader::LoadJsonAsType<WatchAdsData>(link);
    if (!self) co_return;
    SetRules(data);
}

int32_t WatchAdsTimer::PlatformDelay() const {
#if defined(__ANDROID__)
    return _backendData.DelayForWatchAndroid;
#else
    return _backendData.DelayForWatchIOS;
#endif
}

void WatchAdsTimer::SetRules(const WatchAdsData& rules) {
    _backendData = rules;
    _rulesLoaded = true;
    engine::Log::Info("advert timer: ready (rules version {})", _backendData.Version);
    // A stored wait longer than the rules' whole delay (a clock or store from elsewhere) is cut
    // to the delay: no player waits longer than the rules say.
    if (const int32_t delay = PlatformDelay(); delay > 0 && _currentValueSeconds > delay) {
        engine::Log::Warning("advert timer: {} s left is more than the delay of {} s; {} s", _currentValueSeconds,
                             delay, delay);
        _currentValueSeconds = delay;
    }
}

void WatchAdsTimer::ResetTimer() {
    _currentValueSeconds = PlatformDelay();
    engine::Log::Info("advert timer: reset to {} s", _currentValueSeconds);
    ActivateTimer();
}

void WatchAdsTimer::ActivateTimer() {
    _timerIsActive = true;
    // A loop still waiting out its second sees _timerIsActive true again and carries on; starting
    // another would count twice as fast.
    if (_countdownRunning || !IsActiveAndEnabled()) return;
    _countdownRunning = true;
    engine::StartRoutine(this, Countdown());
}

// The value is stored also when the countdown already ran out: otherwise a finished countdown
// would leave the last stored value behind and the next run would wait again.
void WatchAdsTimer::DeactivateTimer() {
    _timerIsActive = false;
    engine::PlayerPrefs::SetInt(PrefKeys::WATCH_ADS_TIMER_VALUE, _currentValueSeconds);
}

void WatchAdsTimer::OnDisable() {
    _countdownRunning = false;
}

void WatchAdsTimer::OnDestroy() {
    DeactivateTimer();
}

engine::Routine WatchAdsTimer::Countdown() {
    while (_timerIsActive) {
        co_await engine::WaitForSeconds(1.0f);
        // From 2 the value goes to 1, 0 and then -1, which is put back to 0 and ends the loop on
        // the third tick.
        if (--_currentValueSeconds < 0) {
            _currentValueSeconds = 0;
            _timerIsActive = false;
        }
    }
    _countdownRunning = false;
}

}  // namespace game
