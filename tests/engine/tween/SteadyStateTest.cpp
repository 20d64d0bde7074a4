// Counts heap allocations made while tweens run, to hold the pool to its promise.
#include "TweenFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// Every replaceable form, so allocations and frees always pair up (the sanitizer checks).
namespace {
// malloc(0) may return null, which operator new would report as out of memory, so an empty request
// asks for one byte. Frees are not subtracted: a block taken and returned within a frame still
// counts.
void* Allocate(std::size_t size) {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace
// Replacing operator new affects the whole test program, not just this test, so only differences
// of the counter mean anything.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

TEST_F(TweenFixture, RunningTweensDoNotAllocate) {
    std::vector<Transform*> ts;
    float value = 0;
    for (int i = 0; i < 50; ++i) {
        Transform* t = NewTransform();
        Tweens::LocalMove(t, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotate(t, {0, 720, 0}, 0.7f, RotateMode::FastBeyond360).SetLoops(-1);
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::ScaleX(t, 2.0f, 0.2f)).AppendCallback([] {}).Append(Tweens::ScaleX(t, 1.0f, 0.2f));
        seq.SetLoops(-1, LoopType::Restart);
        ts.push_back(t);
    }
    Tweens::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f).SetLoops(-1, LoopType::Incremental);
    // Allocations of the first frames stay outside the count. The shortest loop is 0.3 s, 18
    // frames, and the longest 0.7 s, 42 frames, so loop restarts fall inside the 120 that follow.
    Frame(5);  // warm up
    long before = gAllocations.load();
    Frame(120);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // 50 each of moves, rotations and sequences, plus the value tween: 151. The ScaleX tweens
    // belong to their sequences and are not counted.
    EXPECT_EQ(Tweens::ActiveCount(), 151u);
}
