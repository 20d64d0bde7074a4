#include "game/windows/BaseWindowAnimController.h"

#include "engine/meta/Reflect.h"
#include "engine/routine/WaitInstruction.h"

namespace WindowsSystem::Core::Animations {

void BaseWindowAnimController::RegisterType() {
    engine::meta::Class<BaseWindowAnimController>("BaseWindowAnimController").Base<engine::Component>();
}

BaseWindowAnimController* BaseWindowAnimController::Play(const std::string& animName) {
    if (IsPlaying()) OnStop();
    // Always end the previous watcher, also one still in its first frame's wait: it would
    // otherwise finish the new animation's handlers early.
    engine::StopRoutine(_watcher);
    _watcher = {};
    OnPlay(animName);
    if (!IsActiveAndEnabled()) {
        // Nothing plays on an inactive object and no watcher can run: finish at once rather
        // than leave the window waiting for ever.
        RunHandlers();
        return this;
    }
    _watcher = engine::StartRoutine(this, WatchFinish());
    return this;
}

void BaseWindowAnimController::Stop(bool invokeOnPlayedCallback) {
    OnStop();
    engine::StopRoutine(_watcher);
    _watcher = {};
    if (invokeOnPlayedCallback) RunHandlers();
}

void BaseWindowAnimController::OnPlayed(std::function<void()> handler) {
    if (handler) OnPlayedAction.push_back(std::move(handler));
}

engine::Routine BaseWindowAnimController::WatchFinish() {
    co_await engine::NextFrame();
    while (IsPlaying()) co_await engine::NextFrame();
    RunHandlers();
}

void BaseWindowAnimController::RunHandlers() {
    // Handlers added while these run (a handler that starts the idle animation, say) belong to
    // the next animation.
    std::vector<std::function<void()>> handlers;
    handlers.swap(OnPlayedAction);
    for (auto& handler : handlers) handler();
}

}  // namespace WindowsSystem::Core::Animations
