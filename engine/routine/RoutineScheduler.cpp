/*
 * Runs coroutines over many frames. Each one has a slot holding its outermost frame (root), the
 * frame to resume (leaf) and the wait it is parked on. Start runs the body to its first wait,
 * Suspend records where and why it stopped, and Step, once a frame, asks IsReady and then calls
 * Resume. Stop and the end of the body both lead to Free, which is put off while the slot's
 * running count is above 0. Resumed code, conditions and destructors can grow the table, so a Slot
 * reference must not be used after calling them.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Generation in the high half, index in the low: generation 2, index 5 gives 0x200000005, so a
// reused object index gets a key of its own.
uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }

// Registered at load time as well as on first use, so the frame system never gets added while
// the runtime is walking its system list.
[[maybe_unused]] const bool kRegistered = (RoutineScheduler::Get(), true);

}  // namespace

RoutineScheduler& RoutineScheduler::Get() {
    // Immortal, like the runtime: frames may be torn down during static destruction elsewhere.
    static RoutineScheduler* scheduler = new RoutineScheduler;
    return *scheduler;
}

RoutineScheduler::RoutineScheduler() {
    Runtime& rt = Runtime::Get();
    rt.AddSystem(FramePhase::Routines, 0, "routines", [] { RoutineScheduler::Get().Step(); });
    rt.AddComponentDisabledListener([](Component* c) { RoutineScheduler::Get().StopAllOf(c); });
    // A reset world ends every routine, owned or not.
    rt.AddResetListener([] { RoutineScheduler::Get().StopAll(); });
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle h) {
    if (h.index == 0 || h.index > _slots.size()) return nullptr;
    Slot& s = _slots[h.index - 1];
    // Slot index 4 at generation 1 is handle {5, 1}; once Free has moved the generation on to 2,
    // that handle finds nothing.
    return s.used && s.generation == h.generation ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Find(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    const Slot* s = Find(h);
    // A routine stopped from its own code reads as over at once, though its slot is freed only
    // when that code suspends.
    return s && !s->stopped && !s->root.done();
}

std::string RoutineScheduler::OwnerName(RoutineHandle h) const {
    const Slot* s = Find(h);
    if (!s || !s->owned) return "a global routine";
    auto* c = static_cast<Component*>(Object::Find(s->owner));
    if (!c) return "a destroyed component";
    std::string name = c->gameObject() ? c->gameObject()->Name() : c->Name();
    return fmt::format("'{}' ({})", name, c->TypeName());
}

RoutineHandle RoutineScheduler::Start(Component* owner, bool owned, std::coroutine_handle<> root,
                                      RoutineHandle* rootSlot) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.root = root;
    s.leaf = root;
    s.used = true;
    s.owned = owned;
    s.stopped = false;
    s.running = 0;
    s.owner = owner ? owner->Id() : ObjectId{};
    // Stored in rootSlot before Resume, since the body can reach a wait at once and Suspend finds
    // the slot by this handle.
    RoutineHandle h{index + 1, s.generation};
    *rootSlot = h;
    if (owned) _byOwner[Key(s.owner)].push_back(index);
    ++_running;
    Resume(index);  // up to the first wait
    // If the body ended without waiting, Resume has already freed the slot and h reads as not
    // running.
    return h;
}

void RoutineScheduler::Resume(uint32_t index) {
    std::coroutine_handle<> leaf = std::exchange(_slots[index].leaf, {});
    _slots[index].wait = WaitInstruction();
    ++_slots[index].running;
    leaf.resume();
    // The slot cannot have been freed (running > 0), but the table may have grown.
    Slot& s = _slots[index];
    --s.running;
    if (s.running == 0 && (s.stopped || s.root.done())) Free(index);
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = _slots[index];
    // Root and wait are moved into locals so that the slot is cleared and reusable before the
    // frame and the condition are destroyed.
    std::coroutine_handle<> root = std::exchange(s.root, {});
    WaitInstruction wait = std::move(s.wait);
    s.wait = WaitInstruction();
    s.leaf = {};
    s.used = false;
    // Makes old handles stale; 0 is skipped on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    if (s.owned) {
        auto it = _byOwner.find(Key(s.owner));
        if (it != _byOwner.end()) {
            std::erase(it->second, index);
            if (it->second.empty()) _byOwner.erase(it);
        }
    }
    _free.push_back(index);
    --_running;
    // Last: the frame's destructors may start or stop other routines.
    root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    Slot* s = Find(h);
    if (!s || s->stopped) return;
    s->stopped = true;
    // Otherwise the code on the stack goes on to its next suspension, and Resume or IsReady frees
    // the slot then.
    if (s->running == 0) Free(h.index - 1);
}

void RoutineScheduler::StopAllOf(Component* owner) {
    auto it = _byOwner.find(Key(owner->Id()));
    if (it == _byOwner.end()) return;
    std::vector<uint32_t> indices = it->second;  // Stop edits the list
    for (uint32_t i : indices) Stop({i + 1, _slots[i].generation});
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].used) Stop({i + 1, _slots[i].generation});
}

void RoutineScheduler::Suspend(RoutineHandle root, std::coroutine_handle<> leaf, WaitInstruction&& wait) {
    Slot* s = Find(root);
    if (!s) {
        Log::Error("A task waited without a routine running it; start it with StartTask or await it");
        return;
    }
    s->leaf = leaf;
    s->parkedFrame = Time::frameCount();
    switch (wait.kind()) {
        case WaitInstruction::Kind::Seconds: s->deadline = Time::time() + wait.seconds(); break;
        case WaitInstruction::Kind::SecondsRealtime: s->deadline = Time::unscaledTime() + wait.seconds(); break;
        // Parked in frame 100, a wait of 3 frames is met in frame 103.
        case WaitInstruction::Kind::Frames: s->targetFrame = s->parkedFrame + std::max(1, wait.frames()); break;
        default: break;
    }
    s->wait = std::move(wait);
}

bool RoutineScheduler::IsReady(Slot& s, uint32_t index) {
    constexpr double kEpsilon = 1e-6;  // float frame steps summed in double
    switch (s.wait.kind()) {
        case WaitInstruction::Kind::Frames: return Time::frameCount() >= s.targetFrame;
        // Deadline 12.0 is already met at 11.9999995, so rounding does not cost an extra frame.
        case WaitInstruction::Kind::Seconds: return Time::time() + kEpsilon >= s.deadline;
        case WaitInstruction::Kind::SecondsRealtime: return Time::unscaledTime() + kEpsilon >= s.deadline;
        case WaitInstruction::Kind::Routine: return !s.wait._routine.IsRunning();
        case WaitInstruction::Kind::Until:
        case WaitInstruction::Kind::While: break;
    }
    // A condition may do anything, including stopping this routine or starting others.
    bool until = s.wait.kind() == WaitInstruction::Kind::Until;
    RoutineHandle self{index + 1, s.generation};
    // Holds the slot while the condition runs: a Stop from inside it only sets stopped, and the
    // Free comes below.
    ++s.running;
    bool ready = false;
    try {
        bool value = !_slots[index].wait._condition || _slots[index].wait._condition();
        ready = until ? value : !value;
    } catch (const std::exception& e) {
        Log::Error("Routine of {} failed: {}", OwnerName(self), e.what());
        // A throwing condition ends only its own routine; Step goes on with the rest.
        _slots[index].stopped = true;
    } catch (...) {
        Log::Error("Routine of {} failed with an unknown exception", OwnerName(self));
        _slots[index].stopped = true;
    }
    Slot& after = _slots[index];
    --after.running;
    if (after.stopped) {
        if (after.running == 0) Free(index);
        return false;
    }
    return ready;
}

void RoutineScheduler::Step() {
    const int64_t frame = Time::frameCount();
    const size_t n = _slots.size();  // routines started during the pass wait for the next frame
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = _slots[i];
        // parkedFrame also holds back routines started in this pass that took over a freed slot
        // below n.
        if (!s.used || s.stopped || !s.leaf || s.running > 0 || s.parkedFrame >= frame) continue;
        if (s.owned) {
            auto* c = static_cast<Component*>(Object::Find(s.owner));
            // A disabled owner ends the routine rather than pausing it.
            if (!c || !c->IsActiveAndEnabled()) {
                Stop({i + 1, s.generation});
                continue;
            }
        }
        // s may dangle after this call, so Resume takes the index.
        if (!IsReady(s, i)) continue;
        Resume(i);
    }
}

}  // namespace engine
