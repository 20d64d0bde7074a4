/*
 * Both task bases finish the same way: progress and the done flag are set before the callbacks
 * run, so a callback that asks the task already sees it as done.
 */
#include "game/startup/Tasks.h"

#include "engine/core/Log.h"

namespace game {

ITask* BaseTask::OnDone(std::function<void(ITask*)> callback) {
    OnDoneAction.Add(std::move(callback));
    return this;
}

void BaseTask::Complete() {
    _progress = 1.0f;
    _isDone = true;
    OnDoneAction.Invoke(this);
}

ITask* BaseMonoTask::OnDone(std::function<void(ITask*)> callback) {
    OnDoneAction.Add(std::move(callback));
    return this;
}

void BaseMonoTask::Complete() {
    _progress = 1.0f;
    _isDone = true;
    OnDoneAction.Invoke(this);
}

ITask* LoadBundlesTask::Do() {
    engine::Log::Info("All bundles is already loaded");
    Complete();
    return this;
}

}  // namespace game
