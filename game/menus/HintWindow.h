#pragma once
// The window "Hint": pay one gem (the gem breaks, then the level's next hint runs) or watch a
// rewarded advert for a free one, or open the in-level options. Before anything is paid it asks
// the level whether a hint would show at all; when none would, nothing is spent and the window
// says so. Without gems it says so too and points at the advert.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/windows/BaseWindow.h"

#include <string>

namespace game {

class Balance;
class LocalizedText;

class HintWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "HintWindow"; }

    /// The price of one hint, checked and spent.
    static constexpr int kHintPrice = 1;
    /// How long the gem breaks before the hint runs.
    static constexpr float kGemBreakSeconds = 0.75f;

    static constexpr const char* kNothingToShowKey = "TEXT_HINT_NOTHING_TO_SHOW";
    static constexpr const char* kNoGemsKey = "TEXT_HINT_NO_GEMS";
    static constexpr const char* kAdsNotAvailableKey = "TEXT_HINT_VIDEO_NOT_AVAILABLE";

    void BeforeOnOpen() override;
    void Close(WindowsSystem::Core::CloseCallback callback) override;

    /// The pay-with-gem button.
    void OnShowHintBClick();
    /// The advert button: the watch-adverts window, when a hint would show.
    void OnWatchAdBClick();
    /// The settings button: "GameOptions" over this window.
    void OnSettingsBClick();

    /// The key of the line the window shows now.
    const std::string& MessageKey() const { return _messageKey; }
    bool IsBreakingGem() const { return _paying; }

protected:
    void OnDestroy() override;

private:
    engine::Routine PayAndShow();
    void OnAdsFinished();
    /// Whether a hint would show now; tells the player when not.
    bool HintAvailable();
    void ShowMessage(const char* key);
    void BreakGem();
    void PointAtAdvert();
    void Unsubscribe();

    engine::Ref<engine::GameObject> _IdleGem;
    engine::Ref<engine::GameObject> _DestroyedGem;
    engine::Ref<LocalizedText> _messageText;
    engine::Ref<engine::GameObject> _watchAdButton;
    Balance* _gemsBalance = nullptr;
    engine::Subscription _adsFinished;
    std::string _messageKey;
    bool _paying = false;
    bool _openedWatchAds = false;
};

}  // namespace game
