/*
 * Checks what an Event promises when its listeners change it during a call: adding, removing,
 * nesting, and even destroying the event. Listeners write to a call list or a counter, which is
 * compared after each Invoke. Global new and delete are replaced for the whole program, so the
 * last test can compare the allocation count before and after a run of calls.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/event/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace engine;

// Counts heap allocations so a test can check that Invoke makes none.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t size) {
    ++gAllocations;
    // A request for zero bytes becomes one, because malloc(0) may return null while operator new
    // has to return a usable pointer or throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form when the size is known. Both forms must end in free, since
// the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
struct EventTest : ::testing::Test {
    void TearDown() override { Runtime::Get().Reset(); }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(EventTest, RunsInOrderWhileListenersComeAndGo) {
    Event<int> evt;
    // Declared ahead of the listeners because the lambdas need the tokens by reference: b is known
    // only after its own Add returns.
    Event<int>::Token b = 0, c = 0;
    evt.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    b = evt.Add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        evt.Remove(b);  // itself
        evt.Remove(c);  // a later one: skipped from this call on
        evt.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    c = evt.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    evt.Add([&](int v) { calls.push_back("d" + std::to_string(v)); });

    evt.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "d1"}));
    calls.clear();
    evt.Invoke(2);  // the listener added during the first call fires from now on, last
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2", "late2"}));
    EXPECT_EQ(evt.ListenerCount(), 3u);
    evt.Remove(12345);  // unknown tokens are ignored
    evt.Clear();
    evt.Invoke(3);
    // Still the three entries of the second call: after Clear, Invoke(3) adds none. The event
    // itself stays usable.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EventTest, NestedInvokeSeesRemovalsAndKeepsOrder) {
    Event<int> evt;
    Event<int>::Token second = 0;
    evt.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // The depth test keeps the nesting at one level; without it the listener would call itself
        // without end.
        if (depth == 0) {
            evt.Invoke(1);  // the inner call removes `second`; the outer one must not call it
        }
    });
    second = evt.Add([&](int depth) {
        calls.push_back("second" + std::to_string(depth));
        evt.Remove(second);
    });
    evt.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "second1"}));
    EXPECT_EQ(evt.ListenerCount(), 1u);
}

TEST_F(EventTest, OwnedListenerIsDroppedWithItsOwner) {
    Event<> evt;
    GameObject* owner = GameObject::Create("Owner");
    int ownedCalls = 0, freeCalls = 0;
    evt.Add(owner, [&] { ++ownedCalls; });
    evt.Add([&] { ++freeCalls; });
    evt.Invoke();
    // No Remove is called for the owned listener. The owner's death alone must silence it and take
    // it out of the count.
    DestroyImmediate(owner);
    evt.Invoke();
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(freeCalls, 2);
    EXPECT_EQ(evt.ListenerCount(), 1u);
}

TEST_F(EventTest, ListenerMayDestroyTheEventItRunsOn) {
    struct Holder {
        Event<> changed;
    };
    auto holder = std::make_unique<Holder>();
    int after = 0;
    // Destroys the event while its own Invoke is still on the stack. The lambdas refer to locals
    // of the test, which outlive the event.
    holder->changed.Add([&] { holder.reset(); });
    holder->changed.Add([&] { ++after; });  // still runs: the list lives until the call ends
    holder->changed.Invoke();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(after, 1);
}

TEST_F(EventTest, SubscriptionUnsubscribesAndOutlivesItsEvent) {
    int calls = 0;
    Subscription kept;
    {
        auto evt = std::make_unique<Event<>>();
        {
            // The inner block ends the subscription's life while the event goes on, and the outer
            // block does the reverse for `kept`. The count therefore goes 1, stays 1, then reaches
            // 2.
            Subscription scoped = evt->Subscribe([&] { ++calls; });
            evt->Invoke();
        }
        evt->Invoke();  // `scoped` is gone
        EXPECT_EQ(calls, 1);
        kept = evt->Subscribe([&] { ++calls; });
        EXPECT_TRUE(kept.Active());
        evt->Invoke();
        EXPECT_EQ(calls, 2);
    }
    EXPECT_FALSE(kept.Active());
    kept.Reset();  // the event died first: nothing to do, nothing to crash
    // Moving an inactive subscription must work too and must not bring it back to life.
    Subscription moved = std::move(kept);
    EXPECT_FALSE(moved.Active());
}

TEST_F(EventTest, InvokeDoesNotAllocate) {
    Event<int> evt;
    GameObject* owner = GameObject::Create("Owner");
    int sum = 0;
    Event<int>::Token dropMe = 0;
    for (int i = 0; i < 8; ++i) evt.Add([&sum](int v) { sum += v; });
    evt.Add(owner, [&sum](int v) { sum += v; });
    dropMe = evt.Add([&](int) { evt.Remove(dropMe); });  // removal and compaction inside a call
    evt.Invoke(1);                                       // warm up
    // Read after the warm-up call, so allocations made by the Add calls and the first Invoke are
    // left out.
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) evt.Invoke(1);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // Eight free listeners and one owned add 1 per call, over one warm-up call and 100 measured
    // ones: 9 * 101 = 909. The self-removing listener adds nothing.
    EXPECT_EQ(sum, 9 * 101);
}
