#pragma once
// The scheduler behind StartRoutine: a slot table of started routines, each with the wait it is
// parked on. Runs once per frame in FramePhase::Routines.
#include "engine/core/Object.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/WaitInstruction.h"

#include <coroutine>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Component* owner, bool owned, std::coroutine_handle<> root, RoutineHandle* rootSlot);
    void Stop(RoutineHandle h);
    void StopAllOf(Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const { return _running; }
    /// Name of the routine's owner for log lines ("global" when none).
    std::string OwnerName(RoutineHandle h) const;

    void Suspend(RoutineHandle root, std::coroutine_handle<> leaf, WaitInstruction&& wait);
    /// One frame's pass over every parked routine.
    void Step();

private:
    RoutineScheduler();
    struct Slot {
        std::coroutine_handle<> root;
        std::coroutine_handle<> leaf;  // where to resume; null while running or not parked
        WaitInstruction wait;
        double deadline = 0;
        int64_t parkedFrame = 0;
        int64_t targetFrame = 0;
        ObjectId owner;
        uint32_t generation = 1;
        int running = 0;  // resumes of this chain on the stack
        bool used = false;
        bool owned = false;
        bool stopped = false;
    };
    Slot* Find(RoutineHandle h);
    const Slot* Find(RoutineHandle h) const;
    void Resume(uint32_t index);
    void Free(uint32_t index);
    bool IsReady(Slot& s, uint32_t index);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::unordered_map<uint64_t, std::vector<uint32_t>> _byOwner;  // owner id -> slot indices
    size_t _running = 0;
};

}  // namespace engine
