#pragma once
#include <compare>
#include <cstdint>

namespace engine {

/// Names one started routine; stays valid (reading as not running) after the routine ends.
struct RoutineHandle {
    uint32_t index = 0;  ///< scheduler slot + 1; 0 means none
    uint32_t generation = 0;

    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
