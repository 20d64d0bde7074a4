#pragma once
// The start scene's start-up: covers the screen with the start loading screen, brings the
// services up in a fixed order (with two short timed waits and a bounded wait for the remote
// documents), fills the registry, opens the main menu and fades the cover away once the menu
// is there.
//
// The stored progress is checked against the build's progress version when this component
// wakes, before the whole-run services read the store: a wipe then never meets values that
// were already read and would be written back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace WindowsSystem::Core {
class IWindowView;
}

namespace game {

class AdsManager;
class BaseManagersInitializer;
class MoreGamesWindowManager;
class TrackingConsentListener;
class WatchAdsTimer;

class GameInitializer : public engine::Component {
public:
    static constexpr int kFirstWaitMs = 1000;
    static constexpr int kSecondWaitMs = 100;
    static constexpr int kTargetFrameRate = 60;
    /// Longest real time the main menu waits for the two remote documents.
    static constexpr int kRemoteWaitMs = 2000;
    /// Opacity the cover loses per second while it fades.
    static constexpr float kFadeSpeed = 1.5f;

    /// Creates the gems currency manager (start-up step 4); set by the gems code.
    static std::function<void()>& CurrencyInitialize();
    /// A level to play once the main menu is up, as its level button would ("" = none).
    static std::string& LevelAfterStart();

    static void RegisterType();
    const char* TypeName() const override { return "GameInitializer"; }

    /// Applies the progress-version rule: true when the store was wiped.
    static bool ApplyProgressVersion(int32_t buildVersion, bool clearOnChange);

    bool StartupFinished() const { return _menuOpened; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutine();
    engine::Routine HideStartLoadingScreen();
    void OnProcessAuthentication(bool authenticated, const std::string& message);
    void OnMenuWindowOpen(WindowsSystem::Core::IWindowView* window);
    void OnLoadingComplete();
    void SetGameFrameRate();
    /// Wall-clock milliseconds a timed wait really took; headless runs simulate them.
    double FixedWaitWallMs(double startedAt) const;

    engine::Ref<engine::GameObject> _StartLoadingScreenCanvas;
    engine::Ref<engine::ui::CanvasGroup> _StartLoadingScreenCanvasGroup;
    std::shared_ptr<BaseManagersInitializer> _startManagersInitializer;
    engine::Ref<MoreGamesWindowManager> _MoreGamesWindowManager;
    engine::Ref<WatchAdsTimer> _WatchAdsTimer;
    std::unique_ptr<AdsManager> _adsManager;
    std::unique_ptr<TrackingConsentListener> _trackingConsentListener;

    uint64_t _menuOpenToken = 0;
    bool _menuOpened = false;
    double _fixedWaitMs = 0;
    double _networkMs = 0;
};

}  // namespace game
