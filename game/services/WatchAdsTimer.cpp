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
    // What is left of a wait is never more than the longest wait the rules allow.
    _currentValueSeconds = int(std::clamp<int64_t>(engine::PlayerPrefs::GetInt64(PrefKeys::WATCH_ADS_TIMER_VALUE, 0), 0,
                                                   WatchAdsData::MaxDelaySeconds));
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
    _backendData = data;
    _rulesLoaded = true;
    engine::Log::Info("advert timer: ready (rules version {})", _backendData.Version);
}

void WatchAdsTimer::ResetTimer() {
#if defined(__ANDROID__)
    _currentValueSeconds = _backendData.DelayForWatchAndroid;
#else
    _currentValueSeconds = _backendData.DelayForWatchIOS;
#endif
    engine::Log::Info("advert timer: reset to {} s", _currentValueSeconds);
    ActivateTimer();
}

void WatchAdsTimer::ActivateTimer() {
    _timerIsActive = true;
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
        if (--_currentValueSeconds < 0) {
            _currentValueSeconds = 0;
            _timerIsActive = false;
        }
    }
    _countdownRunning = false;
}

}  // namespace game
