#pragma once
// A counting allocator for the benchmarks: every operator new of the program bumps one counter, so a
// benchmark can report heap allocations per frame. Include this header in exactly one file of a program
// (each bench/*.cpp is its own program).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free themselves; GCC cannot see that through inlined callers and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench {
inline std::atomic<uint64_t> gHeapAllocations{0};
// Heap allocations since the program started.
inline uint64_t HeapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }
inline void* CountedAlloc(std::size_t n) noexcept {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace bench

void* operator new(std::size_t n) {
  if (void* p = bench::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = bench::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bench::CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bench::CountedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
