#pragma once
// A shared "please stop" flag: copies share one state, so the caller keeps one copy and hands
// another to the work it may want to cancel.
#include <memory>

namespace engine {

class CancellationSource {
public:
    CancellationSource() : _cancelled(std::make_shared<bool>(false)) {}
    void Cancel() { *_cancelled = true; }
    bool IsCancellationRequested() const { return *_cancelled; }

private:
    std::shared_ptr<bool> _cancelled;
};

}  // namespace engine
