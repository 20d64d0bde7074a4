#pragma once
// Plays a window's (or a tab's) open, idle and close animations and tells the registered finish
// handlers when the current one has ended.
//
// Handlers survive an interrupted animation: a close that cuts an unfinished open short ends by
// running the open handler and then the close handler.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace WindowsSystem::Core::Animations {

class BaseWindowAnimController : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "BaseWindowAnimController"; }

    /// Finish handlers waiting for the current animation, in registration order.
    std::vector<std::function<void()>> OnPlayedAction;

    /// Stops what plays (its handlers stay), starts `animName` and watches for its end.
    BaseWindowAnimController* Play(const std::string& animName);
    /// Stops the animation; with `invokeOnPlayedCallback` the waiting handlers run now.
    void Stop(bool invokeOnPlayedCallback);
    /// Adds a finish handler for the current (or next) animation.
    void OnPlayed(std::function<void()> handler);

    virtual bool IsPlaying() = 0;

protected:
    virtual BaseWindowAnimController* OnPlay(const std::string& animName) = 0;
    virtual void OnStop() = 0;

    /// Waits a frame, then until nothing plays, then runs the handlers.
    engine::Routine WatchFinish();
    void RunHandlers();

private:
    engine::RoutineHandle _watcher;
};

}  // namespace WindowsSystem::Core::Animations
