#pragma once
// The watch-adverts window's button. It plays the rewarded advert while a viewing is allowed:
// first the free viewings (a fresh set whenever the remote rules' version rises), then one per
// cool-down. A viewing is used at the press whatever the advert's outcome. Watched to the end,
// the level's next hint shows and the window closes; skipped or failed, the window stays and
// says so. While the cool-down runs the caption moves up and the time left shows under it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/persistence/WatchAdsData.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class LocalizedText;
class WatchAdsManager;
class WatchAdsTimer;

class WatchAdsButton : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WatchAdsButton"; }

    static constexpr const char* kOfferKey = "TEXT_WATCH_AD_OFFER";
    static constexpr const char* kNotReadyKey = "TEXT_HINT_VIDEO_NOT_AVAILABLE";
    static constexpr const char* kSkippedKey = "TEXT_WATCH_AD_SKIPPED";
    static constexpr const char* kFailedKey = "TEXT_WATCH_AD_FAILED";
    static constexpr const char* kWaitKey = "TEXT_WATCH_AD_WAIT";

    /// "2:05" for 125 seconds.
    static std::string FormatCountdown(int32_t seconds);

    void OnClick();
    void OnAdsReady();
    void OnAdsDidStart();
    void OnAdsFinished();
    void ShowHint();
    void EnableAdsButton();
    void DisableAdsButton();
    void CloseWindow();

    int32_t FreeWatchCount() const { return _freeWatchCount; }
    /// A press now would play the advert (free viewing left, or no cool-down running).
    bool ViewingAvailable() const;
    /// The key of the window's line now.
    const std::string& StatusKey() const { return _statusKey; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The free viewings as stored, refilled when the rules' version is newer than the stored one.
    void TakeFreeViewings();
    void ShowStatus(const char* key);
    void UpdateCountdown();

    engine::Ref<engine::RectTransform> _ButtonText;
    engine::Ref<engine::ui::Text> _TimerText;
    /// The window's line under its title (optional).
    engine::Ref<LocalizedText> _StatusText;
    /// The window the button closes (optional: the run's watch-adverts window).
    engine::Ref<engine::GameObject> _Window;

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<WatchAdsManager> _adsManager;
    engine::Ref<WatchAdsTimer> _timer;
    int32_t _freeWatchCount = 0;
    std::string _statusKey;
    int _shownSeconds = -1;
    bool _started = false;
    bool _clicked = false;
    /// The rules the free viewings were last taken from.
    WatchAdsData _rulesTaken;
    engine::Subscription _ready, _didStart, _finished, _skipped, _failed;
    uint64_t _clickToken = 0;
};

}  // namespace game
