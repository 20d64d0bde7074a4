#pragma once
// The review prompt after completed levels: every third completion in a run asks the platform's
// review flow, unless the player chose never to be asked; the call after the second level asks
// at once. The flow is the review service's: request a token, then launch the flow with it.
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

/// The platform's in-app review. Error code 0 is success.
class IReviewService {
public:
    struct Token {};
    virtual ~IReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(int error, std::shared_ptr<Token>)> onDone) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<Token> token, std::function<void(int error)> onDone) = 0;
};

/// The desktop review flow is the game's own small window "RateMe" (rate now, later, never).
/// When it cannot open (no window manager, or it is open already) the launch fails with
/// kNoReviewWindow.
class DesktopReviewService final : public IReviewService {
public:
    static constexpr int kNoReviewWindow = 1;

    void RequestReviewFlow(std::function<void(int, std::shared_ptr<Token>)> onDone) override;
    void LaunchReviewFlow(std::shared_ptr<Token> token, std::function<void(int)> onDone) override;
};

class RateMeWindowManager : public MonoSingleton<RateMeWindowManager> {
public:
    static void RegisterType();
    const char* TypeName() const override { return "RateMeWindowManager"; }

    /// The player chose never to be asked after levels (stored "NeverShowIsEnable" = 1).
    static bool NeverShowIsEnable();
    static void SetNeverShowIsEnable(bool value);

    /// Counts a completed level; every third one in a run shows the prompt.
    void ShowWindowAfterLevelCompleted();
    /// Starts the review flow now, whatever the player chose.
    void ShowWindow();

    int ViewCounter() const { return _viewCounter; }
    bool FlowRunning() const { return _requestReviewFlow.IsRunning(); }

    /// The review service the flow uses (the desktop one unless another was installed).
    static IReviewService& ReviewService();
    static void SetReviewService(std::unique_ptr<IReviewService> service);

protected:
    void OnDestroy() override;

private:
    engine::Routine RequestReviewFlow();

    engine::RoutineHandle _requestReviewFlow;
    int _viewCounter = 0;
    std::shared_ptr<IReviewService::Token> _playReviewInfo;
};

}  // namespace game
