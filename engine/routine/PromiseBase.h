#pragma once
// What every routine and task frame carries: the routine it runs under (so a wait deep inside
// nested tasks suspends the whole chain) and a live-frame count for leak checks.
#include "engine/routine/RoutineHandle.h"

#include <cstdint>

namespace engine {

namespace detail {
inline int64_t& LiveFrameCounter() {
    static int64_t count = 0;
    return count;
}

struct PromiseBase {
    PromiseBase() noexcept { ++LiveFrameCounter(); }
    ~PromiseBase() { --LiveFrameCounter(); }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    RoutineHandle root;  ///< the started routine this frame runs under; none until awaited or started
};
}  // namespace detail

/// Routine and task frames alive right now (tests use it to prove none leak).
inline int64_t LiveRoutineFrames() { return detail::LiveFrameCounter(); }

}  // namespace engine
