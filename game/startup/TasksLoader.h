#pragma once
// Runs a list of tasks: synchronous ones strictly one after another in list order, asynchronous
// ones side by side as soon as the walk reaches them; reports mean progress each frame and
// destroys its own object once every task is done. It survives scene loads from its creation.
#include "engine/core/Component.h"
#include "game/startup/Tasks.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class TasksLoader : public engine::Component {
public:
    /// An empty list changes nothing; otherwise the tasks start from the next frame on.
    TasksLoader* DoTasks(std::vector<ITask*> tasks);
    TasksLoader* OnAllDone(std::function<void()> callback);
    TasksLoader* OnAnyDone(std::function<void(ITask*)> callback);
    TasksLoader* OnProgress(std::function<void(float)> callback);
    const char* TypeName() const override { return "TasksLoader"; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnTaskDone(ITask* task);
    bool AllDone() const;
    void ScheduleNextTask();
    void NextTask();

    std::vector<ITask*> _tasks;
    std::vector<ITask*> _pendingTasks;
    std::vector<std::function<void()>> _onAllDone;
    std::vector<std::function<void(ITask*)>> _onAnyDone;
    std::vector<std::function<void(float)>> _onProgress;
    int64_t _nextTaskFrame = -1;  // the walk waits one frame first; -1 = not scheduled
};

}  // namespace game
