/*
 * Decides when to ask for a review and runs the asking as a routine. ShowWindowAfterLevelCompleted
 * counts levels and calls ShowWindow, which starts RequestReviewFlow unless one is running. That
 * routine gets a token from the service in Slot(), then launches with it, waiting frame by frame
 * for each answer. The desktop service answers both calls before they return, so with it the
 * waiting loops have nothing to wait for.
 */
#include "game/services/RateMeWindowManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/WaitInstruction.h"
#include "game/core/Managers.h"
#include "game/core/SingletonType.h"
#include "game/persistence/PrefKeys.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

namespace {

constexpr const char* kTag = "RateMeWindowManager";

std::unique_ptr<IReviewService>& Slot() {
    static std::unique_ptr<IReviewService> service;
    return service;
}

}  // namespace

void DesktopReviewService::RequestReviewFlow(std::function<void(int, std::shared_ptr<Token>)> onDone) {
    if (onDone) onDone(0, std::make_shared<Token>());
}

void DesktopReviewService::LaunchReviewFlow(std::shared_ptr<Token> token, std::function<void(int)> onDone) {
    auto* windows = Managers::WindowsManager();
    // A missing token, a missing window manager and a window that does not open all give the same
    // error code.
    const bool shown = token && windows && windows->OpenImmediate(WindowsSystem::Core::WindowsConstants::RATE_ME);
    if (onDone) onDone(shown ? 0 : kNoReviewWindow);
}

void RateMeWindowManager::RegisterType() {
    SingletonClass<RateMeWindowManager>("RateMeWindowManager");
}

bool RateMeWindowManager::NeverShowIsEnable() {
    return engine::PlayerPrefs::GetInt(PrefKeys::NEVER_SHOW_IS_ENABLE, 0) == 1;
}

void RateMeWindowManager::SetNeverShowIsEnable(bool value) {
    engine::PlayerPrefs::SetInt(PrefKeys::NEVER_SHOW_IS_ENABLE, value ? 1 : 0);
}

IReviewService& RateMeWindowManager::ReviewService() {
    if (!Slot()) Slot() = std::make_unique<DesktopReviewService>();
    return *Slot();
}

void RateMeWindowManager::SetReviewService(std::unique_ptr<IReviewService> service) { Slot() = std::move(service); }

// The counter goes 0, 1, 2 over two calls; the third finds 2, shows the prompt and starts again
// from 0. While the player's refusal is stored, the counter stands still.
void RateMeWindowManager::ShowWindowAfterLevelCompleted() {
    if (NeverShowIsEnable()) return;
    if (_viewCounter > 1) {
        ShowWindow();
        _viewCounter = 0;
    } else {
        ++_viewCounter;
    }
}

void RateMeWindowManager::ShowWindow() {
    // A flow still running is left to finish: two review sheets never stack.
    if (_requestReviewFlow.IsRunning()) return;
    _requestReviewFlow = engine::StartRoutine(this, RequestReviewFlow());
    engine::Log::Info("RateMe: start show");
}

void RateMeWindowManager::OnDestroy() {
    engine::StopRoutine(_requestReviewFlow);
}

engine::Routine RateMeWindowManager::RequestReviewFlow() {
    struct Answer {
        bool done = false;
        int error = 0;
        std::shared_ptr<IReviewService::Token> token;
    };
    // The answer is shared with the callback because a service may call back after OnDestroy has
    // stopped the routine; the callback then writes to memory that it still owns.
    auto request = std::make_shared<Answer>();
    ReviewService().RequestReviewFlow([request](int error, std::shared_ptr<IReviewService::Token> token) {
        request->done = true;
        request->error = error;
        request->token = std::move(token);
    });
    while (!request->done) co_await engine::NextFrame();
    // An error ends the routine, so FlowRunning() turns false and a later ShowWindow can begin a
    // new flow.
    if (request->error != 0) {
        engine::Log::Error("[{}]: Request. {}", kTag, request->error);
        co_return;
    }
    engine::Log::Info("[RateMeWindowManager]: Request review flow succeed.");
    // The member holds the token until the launch has answered, and is cleared then whether it
    // succeeded or not.
    _playReviewInfo = request->token;

    auto launch = std::make_shared<Answer>();
    ReviewService().LaunchReviewFlow(_playReviewInfo, [launch](int error) {
        launch->done = true;
        launch->error = error;
    });
    while (!launch->done) co_await engine::NextFrame();
    _playReviewInfo.reset();
    if (launch->error != 0) {
        engine::Log::Error("[{}]: Launch. {}", kTag, launch->error);
        co_return;
    }
    engine::Log::Info("[RateMeWindowManager]: <color=green>Launch review flow succeed.</color>");
}

}  // namespace game
