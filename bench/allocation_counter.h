// Counting the heap allocations of a measured stretch of code: the benchmark that links
// allocation_counter.cpp has its global operator new replaced by one that counts while a
// Counting lives.
#pragma once

#include <atomic>

namespace bench {

extern std::atomic<bool> g_countingAllocations;
extern std::atomic<long> g_allocations;

// Counts the allocations made while it lives and adds them to `total`.
class CountingAllocations {
public:
    explicit CountingAllocations(long& total) : total_(total) {
        g_allocations = 0;
        g_countingAllocations = true;
    }
    ~CountingAllocations() {
        g_countingAllocations = false;
        total_ += g_allocations;
    }
    CountingAllocations(const CountingAllocations&) = delete;
    CountingAllocations& operator=(const CountingAllocations&) = delete;

private:
    long& total_;
};

}  // namespace bench
