/*
 * Carries start-up as one routine, launched from Start after Awake has applied the
 * progress-version rule. The routine subscribes to window openings before it opens the main menu;
 * the first opening closes the timing and launches the fade, whose end destroys the cover and then
 * this object. The sign-in answer may come later than that, so its callback checks that the object
 * still exists. A missing managers initializer or an incomplete registry ends the routine early,
 * and the cover then stays up.
 */
#include "game/startup/GameInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SettingsManager.h"
#include "game/services/AdsManager.h"
#include "game/services/DesktopGamesService.h"
#include "game/services/GamesService.h"
#include "game/services/MoreGamesWindowManager.h"
#include "game/services/TrackingConsentListener.h"
#include "game/services/WatchAdsTimer.h"
#include "game/startup/StartManagersInitializer.h"
#include "game/startup/UIMainController.h"
#include "game/utils/InvokeHelper.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

#include <algorithm>
#include <utility>

namespace game {

using WindowsSystem::Core::IWindowView;
using WindowsSystem::Core::WindowsConstants;

// The function-local static is built on first use, so other code can set it through the returned
// reference before this component exists. StartRoutine tests it before the call, because calling
// an empty std::function throws.
std::function<void()>& GameInitializer::CurrencyInitialize() {
    static std::function<void()> initialize;
    return initialize;
}

std::string& GameInitializer::LevelAfterStart() {
    static std::string level;
    return level;
}

void GameInitializer::RegisterType() {
    engine::meta::Class<GameInitializer>("GameInitializer")
        .Base<engine::Component>()
        .Field("_StartLoadingScreenCanvas", &GameInitializer::_StartLoadingScreenCanvas)
        .Field("_StartLoadingScreenCanvasGroup", &GameInitializer::_StartLoadingScreenCanvasGroup)
        .Field("_startManagersInitializer", &GameInitializer::_startManagersInitializer)
        .Field("_MoreGamesWindowManager", &GameInitializer::_MoreGamesWindowManager)
        .Field("_WatchAdsTimer", &GameInitializer::_WatchAdsTimer);
}

// The test is for inequality, so an older build number clears the store just as a newer one does.
// With 3 stored and build 4, everything is deleted, 4 is written and the result is true; the next
// run finds 4 and returns false. A store without the key counts as version 0. While clearOnChange
// is off the stored number is left alone, so a later build with the flag on compares against that
// older number.
bool GameInitializer::ApplyProgressVersion(int32_t buildVersion, bool clearOnChange) {
    if (!clearOnChange) return false;
    const int stored = engine::PlayerPrefs::GetInt(PrefKeys::PROGRESS_VERSION, 0);
    if (stored == buildVersion) return false;
    engine::PlayerPrefs::DeleteAll();
    // Written after DeleteAll, which removes this key too; otherwise a build with a non-zero
    // version would clear the store at every start.
    engine::PlayerPrefs::SetInt(PrefKeys::PROGRESS_VERSION, buildVersion);
    engine::Log::Info("startup: progress version {} -> {}: stored progress cleared", stored, buildVersion);
    return true;
}

// Runs before the whole-run services of the start scene wake (this object comes first in the
// scene), so none of them has read the store yet.
void GameInitializer::Awake() {
    // The settings come straight from the serialized initializer because the registry is filled
    // only later, in StartRoutine. Another initializer type or an unset asset gives null, and the
    // rule is then skipped for this run.
    auto* start = dynamic_cast<StartManagersInitializer*>(_startManagersInitializer.get());
    const GameSettings* settings = start ? start->gameSettings.get() : nullptr;
    if (!settings) return;
    if (ApplyProgressVersion(settings->Version(), settings->ClearProgressOnChangeVersion()) &&
        SettingsManager::HasInstance())
        engine::Log::Warning("startup: the settings were read before the progress wipe");
}

void GameInitializer::Start() {
    engine::StartRoutine(this, StartRoutine());
}

void GameInitializer::OnDestroy() {
    // Zero stands for no subscription. The token is still set here only if the object goes before
    // a window has opened; the handler captures a plain this, so it must not outlive the object.
    if (_menuOpenToken != 0)
        if (auto* windows = Managers::WindowsManager()) windows->onWindowOpen.Remove(_menuOpenToken);
    _menuOpenToken = 0;
}

double GameInitializer::FixedWaitWallMs(double startedAt) const {
    // Without rendering the result is 0, so the fixed waits add nothing to the timing line in the
    // log.
    if (!engine::Screen::renderingAvailable()) return 0.0;
    return (engine::Time::realtimeSinceStartup() - startedAt) * 1000.0;
}

engine::Routine GameInitializer::StartRoutine() {
    // The cover is made opaque before the first frame is given up, so the work that follows runs
    // behind it.
    if (auto* cover = _StartLoadingScreenCanvasGroup.Get()) cover->SetAlpha(1.0f);
    co_await engine::NextFrame();
    // Content ships with the game, so there is no bundle cache to wait for.

    if (CurrencyInitialize())
        CurrencyInitialize()();
    else
        engine::Log::Warning("startup: no gems currency manager in this build");
    engine::Log::Info("startup: gems currency ready");

    // The time is measured, not taken from the constant: the wait asks for 1000 / 1000 = 1 second,
    // but the routine resumes on a frame and may have spent longer.
    double waitStart = engine::Time::realtimeSinceStartup();
    co_await engine::WaitForSeconds(kFirstWaitMs / 1000.0f);
    _fixedWaitMs += FixedWaitWallMs(waitStart);

    auto games = std::make_unique<DesktopGamesService>();
#ifndef NDEBUG
    games->SetDebugLogging(true);
#endif
    games->Initialize();
    // The service becomes the active one before Authenticate is called, because
    // OnProcessAuthentication reads the user back through GamesService::Active(). Ownership moves
    // here, so the local pointer is empty afterwards.
    GamesService::SetActive(std::move(games));
    // If the answer arrives after OnLoadingComplete has destroyed this object, the Ref tests false
    // and the answer is dropped.
    engine::Ref<GameInitializer> self(this);
    GamesService::Active()->Authenticate([self](bool authenticated, std::string message) {
        if (self) self->OnProcessAuthentication(authenticated, message);
    });
    engine::Log::Info("startup: games service sign-in started");

    _trackingConsentListener = std::make_unique<TrackingConsentListener>();
    engine::Log::Info("startup: tracking consent listener created");

    waitStart = engine::Time::realtimeSinceStartup();
    co_await engine::WaitForSeconds(kSecondWaitMs / 1000.0f);
    _fixedWaitMs += FixedWaitWallMs(waitStart);

    _adsManager = std::make_unique<AdsManager>();
    engine::Log::Info("startup: advert service started");
    SetGameFrameRate();

    // Both documents are asked for at once, and the menu waits for them no longer than
    // kRemoteWaitMs of real time (the network runs on the wall clock, not the game's): a dead,
    // stalled or trickling host costs the player that much at most. Each fetch belongs to its
    // owner, which outlives this object, so a document that comes later is still taken.
    const double networkStart = engine::Time::realtimeSinceStartup();
    WatchAdsTimer* timer = _WatchAdsTimer.Get();
    MoreGamesWindowManager* moreGames = _MoreGamesWindowManager.Get();
    // A service that is not assigned gets a default handle, so the loop and the log lines below
    // need no null checks.
    const engine::RoutineHandle rules = timer ? engine::StartTask(timer, timer->Initialize()) : engine::RoutineHandle{};
    const engine::RoutineHandle promotion =
        moreGames ? engine::StartTask(moreGames, moreGames->Initialize()) : engine::RoutineHandle{};
    // With networkStart at 3.2 s the deadline is 3.2 + 2000 / 1000.0 = 5.2 s. The loop looks once
    // per frame, so it can overrun slightly, and it ends sooner once neither fetch is running.
    // Reaching the deadline cancels nothing.
    const double deadline = networkStart + kRemoteWaitMs / 1000.0;
    while ((rules.IsRunning() || promotion.IsRunning()) && engine::Time::realtimeSinceStartup() < deadline)
        co_await engine::NextFrame();
    engine::Log::Info("{}", rules.IsRunning() ? "startup: advert rules still on their way; they apply when they come"
                                              : "startup: advert timer ready");
    engine::Log::Info("{}", promotion.IsRunning() ? "startup: more games still on its way; it applies when it comes"
                                                  : "startup: more games ready");
    _networkMs = (engine::Time::realtimeSinceStartup() - networkStart) * 1000.0;

    if (!_startManagersInitializer) {
        engine::Log::Error("startup: no managers initializer; the main menu cannot open");
        co_return;
    }
    // The registry is read only after IsInited reports true; this wait has no time limit.
    _startManagersInitializer->Initialize();
    while (!_startManagersInitializer->IsInited()) co_await engine::NextFrame();
    auto* windows = Managers::WindowsManager();
    if (!windows || !Managers::GameSettings()) {
        engine::Log::Error("startup: the registry is incomplete; the main menu cannot open");
        co_return;
    }
    engine::Log::Info("startup: managers registered");

    // The progress-version rule ran when this component woke.
    if (UIMainController* ui = UIMainController::Instance()) windows->Init(ui->WindowsRoot());
    InvokeHelper::CreateInstance(true);

    // Subscribed before OpenImmediate, so an opening reported from inside that call is not missed.
    _menuOpenToken =
        windows->onWindowOpen.Add(this, [this](IWindowView* window) { OnMenuWindowOpen(window); });
    engine::Log::Info("startup: opening the main menu");
    windows->OpenImmediate(WindowsConstants::MAIN_MENU);
}

// Takes the first window that opens as the menu, without looking at which one it is. The flag
// makes later calls return at once, so the timing is logged and the fade started a single time.
void GameInitializer::OnMenuWindowOpen(IWindowView* window) {
    if (_menuOpened) return;
    _menuOpened = true;
    if (auto* windows = Managers::WindowsManager()) windows->onWindowOpen.Remove(_menuOpenToken);
    _menuOpenToken = 0;
    // The fading cover no longer takes taps: the menu is usable from now on.
    if (auto* cover = _StartLoadingScreenCanvasGroup.Get()) cover->SetBlocksRaycasts(false);
    const double totalMs = engine::Time::realtimeSinceStartup() * 1000.0;
    engine::Log::Info(
        "startup: main menu interactive after {:.0f} ms ({:.0f} ms fixed waits, {:.0f} ms network)", totalMs,
        _fixedWaitMs, _networkMs);
    engine::StartRoutine(this, HideStartLoadingScreen());
}

engine::Routine GameInitializer::HideStartLoadingScreen() {
    while (true) {
        // Looked up anew on each pass because the cover may go while the routine is suspended;
        // without a cover the loop ends and start-up still completes. At 60 frames per second a
        // step is 1.5 / 60 = 0.025, so a full fade takes about 40 frames, or 0.67 s.
        engine::ui::CanvasGroup* cover = _StartLoadingScreenCanvasGroup.Get();
        if (!cover || cover->Alpha() <= 0.0f) break;
        cover->SetAlpha(cover->Alpha() - kFadeSpeed * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    // The last subtraction can pass zero, for example 0.01 - 0.025 = -0.015, so the end value is
    // set exactly.
    if (auto* cover = _StartLoadingScreenCanvasGroup.Get()) cover->SetAlpha(0.0f);
    OnLoadingComplete();
}

void GameInitializer::OnLoadingComplete() {
    engine::Log::Info("startup: start loading screen hidden");
    if (!LevelAfterStart().empty()) {
        // The exchange empties the static request while taking it, so the level is not started
        // again if the start scene runs twice in one process.
        const std::string level = std::exchange(LevelAfterStart(), std::string());
        engine::Log::Info("startup: playing {} as asked on the command line", level);
        if (UIMainController* ui = UIMainController::Instance()) ui->LoadLevel(level);
    }
    if (engine::GameObject* cover = _StartLoadingScreenCanvas.Get()) engine::Destroy(cover);
    // Kept last, because it removes the object that carries this component and the members used
    // above.
    engine::Destroy(gameObject());
}

void GameInitializer::OnProcessAuthentication(bool authenticated, const std::string& message) {
    // The service's user name and id are personal data: the log only says whether they are there.
    auto shown = [](const std::string& value) { return value.empty() ? "(none)" : "(hidden)"; };
    engine::Log::Info("OnProcessAuthentication: <color=yellow>authenticated: {}</color>, message: {}",
                      authenticated ? "True" : "False", message);
    const IGamesService* service = GamesService::Active();
    const GamesServiceUser user = service ? service->LocalUser() : GamesServiceUser{};
    engine::Log::Info("OnProcessAuthentication (local user): {} | {} | {} | {}",
                      user.authenticated ? "True" : "False", shown(user.userName), shown(user.id),
                      user.state);
}

void GameInitializer::SetGameFrameRate() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

}  // namespace game
