// Deadlines for the support library's waits: a wait blocks until its event or the deadline.
#pragma once

#include <chrono>

namespace test {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `end`, never negative: the timeout of the next blocking call.
inline int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace test
