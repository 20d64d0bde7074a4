#pragma once
// Counts heap allocations for a benchmark binary: include this header in exactly one source file
// of the binary, which then replaces the global operator new and delete. Allocations() is the
// number made so far. While TraceAllocations(true) holds, each allocation also writes its call
// stack to stderr (raw addresses: `addr2line -f -C -e BINARY` names them), to find where a
// frame's allocations come from.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> g_allocations{0};
inline std::atomic<bool> g_traceAllocations{false};
inline uint64_t Allocations() { return g_allocations.load(); }
inline void TraceAllocations(bool on) {
    if (on) {  // the unwinder loads itself on its first use, allocating: not while tracing
        void* frames[1];
        backtrace(frames, 1);
    }
    g_traceAllocations = on;
}
}  // namespace bench

namespace {
void TraceAllocation(std::size_t n) {
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int len = snprintf(line, sizeof line, "allocation of %zu bytes:\n", n);
    if (write(2, line, size_t(len)) < 0) {}
    backtrace_symbols_fd(frames, depth, 2);
    inside = false;
}

void* Allocate(std::size_t n) {
    ++bench::g_allocations;
    if (bench::g_traceAllocations) TraceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t align) {
    ++bench::g_allocations;
    if (bench::g_traceAllocations) TraceAllocation(n);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
