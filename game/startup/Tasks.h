#pragma once
// The start-up toolkit's task chain: tasks that report progress and completion, run one after
// another (synchronous ones) or side by side (asynchronous ones) by a TasksLoader. The start
// routine itself does not use it; it is there for loading steps that want a progress bar.
#include "engine/core/Component.h"
#include "engine/event/Event.h"

#include <functional>

namespace game {

class ITask {
public:
    virtual ~ITask() = default;
    virtual ITask* Do() = 0;
    virtual ITask* OnDone(std::function<void(ITask*)> callback) = 0;
    virtual void Complete() = 0;
    virtual void Abort() = 0;
    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual bool IsAsync() const = 0;
};

/// A plain task object.
class BaseTask : public ITask {
public:
    explicit BaseTask(bool isAsync) : _isAsync(isAsync) {}
    ITask* OnDone(std::function<void(ITask*)> callback) override;
    void Complete() override;
    void Abort() override { Complete(); }
    bool IsDone() const override { return _isDone; }
    float GetProgress() const override { return _progress; }
    bool IsAsync() const override { return _isAsync; }

protected:
    float _progress = 0.0f;
    bool _isDone = false;
    bool _isAsync = false;
    engine::Event<ITask*> OnDoneAction;
};

/// A task that lives on a scene object.
class BaseMonoTask : public engine::Component, public ITask {
public:
    virtual void Init(bool isAsync) { _isAsync = isAsync; }
    ITask* OnDone(std::function<void(ITask*)> callback) override;
    void Complete() override;
    void Abort() override { Complete(); }
    bool IsDone() const override { return _isDone; }
    float GetProgress() const override { return _progress; }
    bool IsAsync() const override { return _isAsync; }
    const char* TypeName() const override { return "BaseMonoTask"; }

protected:
    float _progress = 0.0f;
    bool _isDone = false;
    bool _isAsync = false;
    engine::Event<ITask*> OnDoneAction;
};

/// No asset bundles are delivered remotely in this build, so the check finds nothing to
/// download: it logs "All bundles is already loaded" and completes.
class LoadBundlesTask : public BaseTask {
public:
    explicit LoadBundlesTask(bool isAsync) : BaseTask(isAsync) {}
    ITask* Do() override;
};

}  // namespace game
