/*
 * Both directions of a move follow one pattern: start the scene load, open the loading window,
 * hook the load's completion from that window's open callback, then let a routine wait for 100 %
 * and swap the windows. _loadingLevel spans the move and is handed back by the routine that ends
 * it. _operation holds the load, while the callbacks keep only weak pointers to it. The static
 * accessors are slots that other code fills, and each is tested before it is called, so the flow
 * also runs with none of them set.
 */
#include "game/startup/UIMainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/core/SingletonType.h"
#include "game/localization/Lang.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/LoadingWindow.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

using WindowsSystem::Core::IncomingData;
using WindowsSystem::Core::IWindowView;
using WindowsSystem::Core::WindowsConstants;
using WindowsSystem::Core::WindowsManager;

namespace {

constexpr int kTargetFrameRate = 60;

WindowsManager* Windows() {
    return Managers::WindowsManager();
}

bool LoadingWindowExists() {
    WindowsManager* windows = Windows();
    return windows && windows->GetWindowById(WindowsConstants::LOADING) != nullptr;
}

LoadingWindow* FindLoadingWindow() {
    WindowsManager* windows = Windows();
    return windows ? windows->GetWindowById<LoadingWindow>(WindowsConstants::LOADING) : nullptr;
}

// Waits until the loading window shows 100 %; a loading window that is gone counts as done.
engine::WaitInstruction UntilLoadingShowsAll() {
    // The reference turns empty when the window is destroyed, so the wait cannot hang on a window
    // that has gone. With no window at the start the wait is over at its first check.
    engine::Ref<LoadingWindow> window(FindLoadingWindow());
    return engine::WaitUntil([window] { return !window || window->CurrentShowPercent() >= 100.0f; });
}

// Opens "GameMessage" and puts the text on its message label.
void ShowMessage(const std::string& text) {
    engine::Log::Info("flow: message: {}", text);
    IWindowView* window = Windows()->OpenImmediate(WindowsConstants::GAME_MESSAGE);
    engine::GameObject* root = window ? window->WindowObject() : nullptr;
    if (!root) return;
    for (engine::ui::Text* label : root->GetComponentsInChildren<engine::ui::Text>()) {
        // The label is found by object name. If no label carries that name, the window stays open
        // with the text it already has.
        if (label->gameObject()->Name() != "MessageText") continue;
        label->SetText(text);
        return;
    }
}

}  // namespace

UIMainController::LevelHooks& UIMainController::Level() {
    // Built on the first call, so code that registers early can fill the hooks without depending
    // on the order in which static objects are set up.
    static LevelHooks hooks;
    return hooks;
}

std::function<void(int, const std::string&)>& UIMainController::StartGiftPresenter() {
    static std::function<void(int, const std::string&)> presenter;
    return presenter;
}

void UIMainController::RegisterType() {
    SingletonClass<UIMainController>("UIMainController")
        .Field("_windowsRoot", &UIMainController::_windowsRoot)
        .Field("_graphicRaycaster", &UIMainController::_graphicRaycaster)
        .Method("LoadLevel", &UIMainController::LoadLevel)
        .Method("LoadMenu", &UIMainController::LoadMenu)
        .Method("OnExitFromLevel", &UIMainController::OnExitFromLevel);
}

void UIMainController::Begin(engine::Routine routine) {
    engine::StartRoutine(this, std::move(routine));
}

void UIMainController::LoadLevel(const std::string& levelName) {
    WindowsManager* windows = Windows();
    // The checks come before any state changes, so a refused call leaves the stored result of the
    // last level as it was.
    if (_loadingLevel || LoadingWindowExists() || !windows) return;
    engine::Log::Info("flow: loading level {}", levelName);
    // Only this level's own finish may count as a completion when the menu comes back.
    engine::PlayerPrefs::SetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED, 0);
    _loadStartRealtime = engine::Time::realtimeSinceStartup();
    _loadStartGameTime = engine::Time::unscaledTime();
    _operation = engine::SceneManager::LoadSceneAsync(levelName);
    engine::Ref<UIMainController> self(this);
    // The callbacks end up inside the window's data and the load itself, so they hold the load
    // weakly and the controller by reference, and do nothing once either is gone.
    std::weak_ptr<engine::AsyncOperation> weakOp = _operation;
    auto followLoad = [self, weakOp, levelName](IWindowView*) {
        auto op = weakOp.lock();
        if (!self || !op) return;
        // The level name is copied into the callback, because the parameter is only a reference
        // and the load can finish long after this call has returned.
        op->OnCompleted([self, levelName](const engine::AsyncOperation& done) {
            if (!self) return;
            if (done.Succeeded())
                self->Begin(self->OnLevelLoaded());
            else
                self->Begin(self->OnLevelLoadFailed(levelName, done.Error()));
        });
    };
    // The first slot runs when the window opens and the second when it closes. The start gift is
    // therefore tried as the loading window goes away, which after a good load happens in
    // OnLevelLoaded.
    auto data = std::make_shared<IncomingData>(
        followLoad, [](IWindowView*) { TryReceivedFreeGems(); }, nullptr, nullptr);
    if (!windows->OpenImmediate(WindowsConstants::LOADING, data)) {
        // Without a loading window the move still has to finish.
        engine::Log::Error("flow: no loading window; loading {} without it", levelName);
        followLoad(nullptr);
    }
    if (LoadingWindow* loading = FindLoadingWindow()) loading->StartReadProgress(_operation);
    _loadingLevel = true;
}

engine::Routine UIMainController::OnLevelLoaded() {
    // The scene is in by now, but the percentage on screen may still be climbing, and closing the
    // windows earlier would cut it short.
    co_await UntilLoadingShowsAll();
    if (WindowsManager* windows = Windows()) {
        // Everything closes before the HUD opens, which leaves the HUD as the top window.
        // OnBackButtonClick relies on that to tell that the player is looking at the level alone.
        windows->CloseAllSpawnedWindows();
        auto data = std::make_shared<IncomingData>(
            [](IWindowView*) {
                if (Level().play) Level().play();
            },
            nullptr, nullptr, nullptr);
        windows->OpenImmediate(WindowsConstants::HUD, data);
    }
    // Released only after the HUD is open, so a back press during the swap of windows is still
    // ignored.
    _loadingLevel = false;
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    // Wall time is our own work headless (frames run back to back); the loading screen's climb
    // is a fixed stretch of game time.
    engine::Log::Info("flow: level {} is playing after {:.0f} ms ({:.2f} s of loading screen)",
                      _operation ? _operation->SceneName() : std::string(),
                      (engine::Time::realtimeSinceStartup() - _loadStartRealtime) * 1000.0,
                      engine::Time::unscaledTime() - _loadStartGameTime);
}

// A level that does not load leaves the running scene (the menu) in place: take the loading
// window away, give the flow back and tell the player.
engine::Routine UIMainController::OnLevelLoadFailed(std::string levelName, std::string error) {
    engine::Log::Error("flow: level {} could not be loaded: {}", levelName, error);
    if (WindowsManager* windows = Windows()) {
        if (LoadingWindow* loading = FindLoadingWindow()) {
            loading->StopReadProgress();
            // No level was entered, so closing this loading window grants no start gift.
            if (loading->IncomingData()) loading->IncomingData()->onWindowClose = nullptr;
        }
        windows->CloseWindow(WindowsConstants::LOADING);
        // LoadLevel closes no window, so the menu is normally still there under the loading
        // window. It is opened again only if it is missing, which avoids a second one.
        if (!windows->GetWindowById(WindowsConstants::MAIN_MENU))
            windows->OpenImmediate(WindowsConstants::MAIN_MENU);
        ShowMessage(Lang::Get("TEXT_LEVEL_LOAD_FAILED", ESheet::Interface));
    }
    _loadingLevel = false;
    _operation.reset();
    co_return;
}

void UIMainController::LoadMenu(float delay) {
    if (_loadingLevel || LoadingWindowExists()) return;
    // Set before the routine starts, so the delay already counts as part of the move and a second
    // request made during it is dropped.
    _loadingLevel = true;
    Begin(LoadMenuRoutine(delay));
}

engine::Routine UIMainController::LoadMenuRoutine(float delay) {
    // The delay is cut to whole milliseconds: 1.25 becomes 1250 and waits 1.25 s, while 0.0005
    // becomes 0 and skips the wait, as a negative delay does.
    const int delayMs = int(delay * 1000.0f);
    if (delayMs > 0) co_await engine::WaitForSeconds(float(delayMs) / 1000.0f);
    WindowsManager* windows = Windows();
    // Checked again, since the windows may have changed during the delay. Leaving here must hand
    // _loadingLevel back, or every later move and back press would be ignored.
    if (!windows || LoadingWindowExists()) {
        _loadingLevel = false;
        co_return;
    }
    engine::Log::Info("flow: loading the menu");
    _operation = engine::SceneManager::LoadSceneAsync(EMPTY_SCENE);
    // The old windows must close before the loading window opens, as this call would otherwise
    // take the loading window with them.
    windows->CloseAllSpawnedWindows();
    engine::Ref<UIMainController> self(this);
    std::weak_ptr<engine::AsyncOperation> weakOp = _operation;
    auto followLoad = [self, weakOp](IWindowView*) {
        auto op = weakOp.lock();
        if (!self || !op) return;
        op->OnCompleted([self](const engine::AsyncOperation&) {
            if (self) self->Begin(self->OnMenuLoaded());
        });
    };
    // The close slot is empty here, so returning to the menu never tries the start gift.
    if (!windows->OpenImmediate(WindowsConstants::LOADING,
                                std::make_shared<IncomingData>(followLoad, nullptr, nullptr, nullptr))) {
        engine::Log::Error("flow: no loading window; loading the menu without it");
        followLoad(nullptr);
    }
    if (LoadingWindow* loading = FindLoadingWindow()) loading->StartReadProgress(_operation);
}

engine::Routine UIMainController::OnMenuLoaded() {
    co_await UntilLoadingShowsAll();
    if (WindowsManager* windows = Windows()) {
        windows->CloseAllSpawnedWindows();
        windows->OpenImmediate(WindowsConstants::MAIN_MENU);
    }
    _loadingLevel = false;
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    engine::Log::Info("flow: back in the menu");
}

void UIMainController::OnExitFromLevel() {
    // Stored before the move starts, so the mark is already there when the main menu opens.
    engine::PlayerPrefs::SetInt(PrefKeys::CAME_FROM_LEVEL, 1);
    LoadMenu(0.0f);
}

void UIMainController::TryReceivedFreeGems() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::RECEIVED_START_FREE_GEMS) > 0) return;
    // Without a presenter the gift is not marked as received, so the next call tries again.
    if (!StartGiftPresenter()) {
        engine::Log::Warning("gems: nothing presents the start gift; it stays due");
        return;
    }
    const std::string title = Lang::Get("TITLE_RECEIVED_GEMS", ESheet::Interface);
    {
        engine::PlayerPrefs::Batch grant;  // the mark and the kept gems land together
        // The presenter runs before the mark is set, but inside the same batch, so the stored
        // state never shows one without the other.
        StartGiftPresenter()(START_FREE_GEMS, title);
        engine::PlayerPrefs::SetInt(PrefKeys::RECEIVED_START_FREE_GEMS, 1);
    }
    engine::Log::Info("gems: start gift of {} granted", START_FREE_GEMS);
}

void UIMainController::Update() {
    if (engine::Input::BackPressed() && !_loadingLevel) OnBackButtonClick();
}

std::function<bool()>& UIMainController::BackKeyTakenOverWindows() {
    static std::function<bool()> taker;
    return taker;
}

void UIMainController::OnBackButtonClick() {
    WindowsManager* windows = Windows();
    if (!windows) return;  // start-up has not registered the windows yet
    // The first call fetches the slot to see whether it is filled, the second pair of brackets
    // runs what is in it. Each step below returns once it has handled the press, so the order of
    // the checks is the order of priority.
    if (BackKeyTakenOverWindows() && BackKeyTakenOverWindows()()) return;
    const std::vector<IWindowView*> spawned = windows->SpawnedWindows();
    // Over the level alone, a back press skips a running cut-scene first (a tutorial too).
    const bool overLevel = spawned.empty() || spawned.back()->WindowId() == WindowsConstants::HUD;
    if (overLevel && Level().skipCinematic && Level().skipCinematic()) return;
    if (Level().tutorialActive && Level().tutorialActive()) {
        windows->OpenImmediate(WindowsConstants::GAME_OPTIONS);
        return;
    }
    if (!spawned.empty()) {
        spawned.back()->OnBackButtonClick();
        return;
    }
    // Reached only when no window is spawned, since an open HUD would have taken the press just
    // above.
    if (Level().levelExists && Level().levelExists() && Level().onBackButtonClick) {
        Level().onBackButtonClick();
        return;
    }
    // The last resort: no window is open and no level handles the key, so the player is asked
    // about quitting.
    windows->OpenImmediate(WindowsConstants::QUIT_GAME);
}

}  // namespace game
