/*
 * DoTasks keeps two lists: _tasks stays whole for the mean progress and the final check, while
 * _pendingTasks shrinks as tasks are started. Update drives the rest, running a walk that is due,
 * reporting progress and then finishing. A synchronous task that completes books the next walk
 * through OnTaskDone, so the chain moves on a frame later.
 */
#include "game/startup/TasksLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game {

void TasksLoader::Awake() {
    if (!transform()->Parent()) engine::DontDestroyOnLoad(gameObject());
}

TasksLoader* TasksLoader::DoTasks(std::vector<ITask*> tasks) {
    // Nulls go first, so a list of nothing but nulls counts as empty and the later loops can
    // dereference each entry.
    std::erase(tasks, nullptr);
    if (tasks.empty()) return this;
    _tasks = tasks;
    _pendingTasks = std::move(tasks);
    ScheduleNextTask();
    return this;
}

TasksLoader* TasksLoader::OnAllDone(std::function<void()> callback) {
    _onAllDone.push_back(std::move(callback));
    return this;
}
TasksLoader* TasksLoader::OnAnyDone(std::function<void(ITask*)> callback) {
    _onAnyDone.push_back(std::move(callback));
    return this;
}
TasksLoader* TasksLoader::OnProgress(std::function<void(float)> callback) {
    _onProgress.push_back(std::move(callback));
    return this;
}

bool TasksLoader::AllDone() const {
    return std::all_of(_tasks.begin(), _tasks.end(), [](ITask* t) { return t->IsDone(); });
}

void TasksLoader::NextTask() {
    // A task already done is skipped and stays listed; the first synchronous one stops the walk.
    for (size_t i = 0; i < _pendingTasks.size();) {
        ITask* task = _pendingTasks[i];
        if (task->IsDone()) {
            ++i;
            continue;
        }
        _pendingTasks.erase(_pendingTasks.begin() + static_cast<long>(i));
        if (!task->IsAsync()) {
            // The callback is attached before Do, because a task may complete inside Do, as
            // LoadBundlesTask does. The reference guards against a loader destroyed in the
            // meantime.
            engine::Ref<engine::Component> self(this);
            task->OnDone([this, self](ITask* t) {
                if (self) OnTaskDone(t);
            });
            task->Do();
            return;
        }
        task->Do();
    }
}

void TasksLoader::OnTaskDone(ITask* task) {
    for (auto& fn : _onAnyDone) fn(task);
    if (!AllDone()) ScheduleNextTask();
}

void TasksLoader::ScheduleNextTask() { _nextTaskFrame = engine::Time::frameCount() + 1; }

void TasksLoader::Update() {
    if (_nextTaskFrame >= 0 && engine::Time::frameCount() >= _nextTaskFrame) {
        // Cleared before the walk: a task that completes inside NextTask books a new frame, which
        // clearing afterwards would wipe out.
        _nextTaskFrame = -1;
        NextTask();
    }
    if (_tasks.empty()) return;
    if (!_onProgress.empty()) {
        float sum = 0.0f;
        // Three tasks at 1.0, 0.5 and 0.0 report 0.5.
        for (ITask* t : _tasks) sum += t->GetProgress();
        for (auto& fn : _onProgress) fn(sum / static_cast<float>(_tasks.size()));
    }
    if (AllDone()) {
        auto done = std::move(_onAllDone);
        _onAllDone.clear();
        _tasks.clear();
        for (auto& fn : done) fn();
        engine::DestroyImmediate(gameObject());
    }
}

}  // namespace game
