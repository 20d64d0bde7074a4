/*
 * Drives the button that trades a rewarded advert for a hint. Start looks up the button, the
 * advert manager and the timer, takes the stored free viewings, then subscribes to the manager's
 * events. A press in OnClick spends a free viewing or restarts the cool-down and asks the manager
 * for the advert; the outcome comes back later as an event that gives the hint and closes the
 * window, or changes the status line. Update watches for new rules and keeps the countdown, the
 * caption's place and the status line in step. The free count is kept in PlayerPrefs and so
 * survives the window.
 */
#include "game/economy/WatchAdsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/WatchAdsManager.h"
#include "game/level/Level.h"
#include "game/localization/LocalizedText.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/WatchAdsData.h"
#include "game/services/WatchAdsTimer.h"

#include <fmt/format.h>

namespace game {

namespace {
// The caption fills the button while a viewing is allowed and moves up for the countdown.
constexpr engine::Vector2 kCaptionAlonePos{0.0f, 5.0f}, kCaptionAloneSize{527.0f, 108.0f};
constexpr engine::Vector2 kCaptionOverTimerPos{0.0f, 30.0f}, kCaptionOverTimerSize{527.0f, 70.0f};

// The choice is Android or not: a desktop build takes the iOS count as well.
int32_t StartFreeWatchCount(const WatchAdsData& rules) {
#if defined(__ANDROID__)
    return rules.StartFreeWatchCountAndroid;
#else
    return rules.StartFreeWatchCountIOS;
#endif
}
}  // namespace

void WatchAdsButton::RegisterType() {
    engine::meta::Class<WatchAdsButton>("WatchAdsButton")
        .Base<engine::Component>()
        .Field("_ButtonText", &WatchAdsButton::_ButtonText)
        .Field("_TimerText", &WatchAdsButton::_TimerText)
        .Field("_StatusText", &WatchAdsButton::_StatusText)
        .Field("_Window", &WatchAdsButton::_Window)
        .Method("OnClick", &WatchAdsButton::OnClick)
        .Method("CloseWindow", &WatchAdsButton::CloseWindow);
}

std::string WatchAdsButton::FormatCountdown(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    // The remainder is padded by hand to two digits: 600 gives 10 and 0, shown as 10:00, and 59
    // gives 0:59. Negative input has already become 0:00.
    const int32_t rest = seconds % 60;
    return fmt::format("{}:{}{}", seconds / 60, rest < 10 ? "0" : "", rest);
}

void WatchAdsButton::Start() {
    _button.Reset(gameObject()->GetComponent<engine::ui::Button>());
    _adsManager.Reset(WatchAdsManager::Instance());
    _timer.Reset(WatchAdsTimer::Instance());
    // Needs _timer, which supplies the rules, and must come before UpdateCountdown, which reads
    // the free count.
    TakeFreeViewings();

    if (WatchAdsManager* ads = _adsManager.Get()) {
        _ready = ads->OnAdsReady.Subscribe(this, [this] { OnAdsReady(); });
        _didStart = ads->OnAdsDidStart.Subscribe(this, [this] { OnAdsDidStart(); });
        _finished = ads->OnAdsFinished.Subscribe(this, [this] { OnAdsFinished(); });
        // Skipped or failed: the window stays, and says why no hint came.
        _skipped = ads->OnAdsSkipped.Subscribe(this, [this] {
            // _clicked tells this button's own advert from one shown after a level, whose outcome
            // arrives through the same manager events. The exchange also clears it, so one press
            // yields at most one such message.
            if (std::exchange(_clicked, false)) ShowStatus(kSkippedKey);
        });
        _failed = ads->OnAdsFailed.Subscribe(this, [this] {
            if (std::exchange(_clicked, false)) ShowStatus(kFailedKey);
        });
    } else {
        engine::Log::Warning("adverts: the watch-adverts button finds no advert manager");
    }
    if (auto* b = _button.Get()) _clickToken = b->OnClick.AddListener(this, [this] { OnClick(); });

    const bool ready = _adsManager && _adsManager->IsReady();
    if (ready)
        EnableAdsButton();
    else
        DisableAdsButton();
    ShowStatus(ready ? kOfferKey : kNotReadyKey);
    // Update does nothing before this point, so it cannot work with references that are not yet
    // looked up.
    _started = true;
    UpdateCountdown();
}

// Refills the count only when the rules' version is above the stored one. With version 3 stored
// and rules of version 4 granting 2, the count becomes 2 and 4 is stored; the next call then keeps
// whatever is left. Without a timer, a default WatchAdsData serves as the rules.
void WatchAdsButton::TakeFreeViewings() {
    const WatchAdsTimer* timer = _timer.Get();
    const WatchAdsData rules = timer ? timer->BackendData() : WatchAdsData{};
    _rulesTaken = rules;
    const int32_t startCount = StartFreeWatchCount(rules);
    const std::string versionKey = PrefKeys::DocumentVersionKey("WatchAdsData");
    if (engine::PlayerPrefs::GetInt(versionKey, 0) < rules.Version) {
        engine::PlayerPrefs::SetInt(PrefKeys::FREE_WATCH_COUNT, startCount);
        engine::PlayerPrefs::SetInt(versionKey, rules.Version);
        engine::Log::Info("adverts: rules version {}: {} free viewings", rules.Version, startCount);
    }
    const int stored = engine::PlayerPrefs::GetInt(PrefKeys::FREE_WATCH_COUNT, startCount);
    // A stored count outside 0 to MaxFreeWatchCount is replaced by the start count and written
    // back, so the warning does not return on the next read.
    if (stored < 0 || stored > WatchAdsData::MaxFreeWatchCount) {
        engine::Log::Warning("adverts: stored free viewings {} out of range; using {}", stored, startCount);
        _freeWatchCount = startCount;
        engine::PlayerPrefs::SetInt(PrefKeys::FREE_WATCH_COUNT, startCount);
    } else {
        _freeWatchCount = stored;
    }
}

bool WatchAdsButton::ViewingAvailable() const {
    const WatchAdsTimer* timer = _timer.Get();
    // Without a timer there is no cool-down, so viewing is allowed. A false result therefore
    // implies a live timer, which UpdateCountdown relies on when it reads _timer unchecked.
    return _freeWatchCount > 0 || !timer || timer->CurrentValueSeconds() <= 0;
}

// Free viewings go first and leave the cool-down untouched; the timer restarts only for a viewing
// made without one. If the manager has no advert ready, the press costs nothing.
void WatchAdsButton::OnClick() {
    WatchAdsManager* ads = _adsManager.Get();
    if (!ads || !ads->IsReady()) return;
    WatchAdsTimer* timer = _timer.Get();
    if (_freeWatchCount > 0) {
        // The viewing is used now, whatever the advert does.
        --_freeWatchCount;
        engine::PlayerPrefs::SetInt(PrefKeys::FREE_WATCH_COUNT, _freeWatchCount);
        engine::Log::Info("adverts: free viewing used, {} left", _freeWatchCount);
        // Set before the show call, so that a skip or failure reported within that call is still
        // taken as the answer to this press.
        _clicked = true;
        ads->ShowRewardedVideo();
    } else if (!timer || timer->CurrentValueSeconds() <= 0) {
        _clicked = true;
        ads->ShowRewardedVideo();
        // The cool-down runs from the press, whatever the advert's outcome.
        if (timer) timer->ResetTimer();
    } else {
        ShowStatus(kWaitKey);
    }
}

void WatchAdsButton::OnAdsReady() {
    EnableAdsButton();
    // Only the not-ready line is replaced. The manager loads again after an outcome, and the ready
    // event that follows must not wipe a skipped or failed message.
    if (_statusKey == kNotReadyKey) ShowStatus(kOfferKey);
}

void WatchAdsButton::OnAdsDidStart() {
    DisableAdsButton();
}

void WatchAdsButton::OnAdsFinished() {
    _clicked = false;
    ShowHint();
    CloseWindow();
}

void WatchAdsButton::ShowHint() {
    Level* level = Level::Instance();
    if (!level) return;
    // The level may have moved on during the advert: a hint that would show nothing is not
    // counted as shown.
    if (!level->CanShowHints()) {
        engine::Log::Info("adverts: watched, but no hint fits now");
        return;
    }
    level->ShowHints();
}

void WatchAdsButton::EnableAdsButton() {
    if (auto* b = _button.Get()) b->SetInteractable(true);
}

void WatchAdsButton::DisableAdsButton() {
    if (auto* b = _button.Get()) b->SetInteractable(false);
}

void WatchAdsButton::CloseWindow() {
    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    engine::GameObject* window = _Window.Get();
    // The run's own window is closed through the manager, so that its reference is emptied too. A
    // different window set in _Window is destroyed directly, leaving the manager's alone.
    if (currency && (!window || currency->WatchAdsWindowObject() == window)) {
        currency->HideWatchAdsWindow();
        return;
    }
    if (window) engine::Destroy(window);
}

void WatchAdsButton::ShowStatus(const char* key) {
    _statusKey = key;
    if (auto* text = _StatusText.Get()) {
        text->Key = key;
        text->Localize();
    }
}

// TakeFreeViewings records the rules it used in _rulesTaken, so the comparison below triggers it
// once per change and not on each frame.
void WatchAdsButton::Update() {
    if (!_started) return;
    // Start-up may open the menu before the rules have come: they count once they do.
    if (_timer && _timer->BackendData() != _rulesTaken) TakeFreeViewings();
    UpdateCountdown();
}

void WatchAdsButton::UpdateCountdown() {
    const bool available = ViewingAvailable();
    // -1 stands for no countdown and so cannot clash with a running one, which is above 0. Layout
    // and text are touched only when this number changes: 65 shows 1:05, the next second 1:04.
    const int seconds = available ? -1 : _timer->CurrentValueSeconds();
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (auto* caption = _ButtonText.Get()) {
        caption->SetAnchoredPosition(available ? kCaptionAlonePos : kCaptionOverTimerPos);
        caption->SetSizeDelta(available ? kCaptionAloneSize : kCaptionOverTimerSize);
    }
    if (auto* timerText = _TimerText.Get()) timerText->SetText(available ? std::string() : FormatCountdown(seconds));
    // Only the offer and wait lines swap here, so a skipped, failed or not-ready message stays
    // when a cool-down starts or ends.
    if (available && _statusKey == kWaitKey) ShowStatus(kOfferKey);
    if (!available && _statusKey == kOfferKey) ShowStatus(kWaitKey);
}

void WatchAdsButton::OnDestroy() {
    _ready.Reset();
    _didStart.Reset();
    _finished.Reset();
    _skipped.Reset();
    _failed.Reset();
    // A zero token means that no click listener was added, as when Start found no button.
    if (auto* b = _button.Get(); b && _clickToken) b->OnClick.RemoveListener(_clickToken);
    _clickToken = 0;
}

}  // namespace game
