// The global operator new of a benchmark that counts allocations (see allocation_counter.h).
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace bench {
std::atomic<bool> g_countingAllocations{false};
std::atomic<long> g_allocations{0};
}  // namespace bench

void* operator new(std::size_t n) {
    if (bench::g_countingAllocations.load(std::memory_order_relaxed))
        bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
