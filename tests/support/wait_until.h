// Waiting for something the program does in its event loop: events are processed, blocking
// in between, until the condition holds or the deadline passes. Never a fixed sleep.
#pragma once

#include <algorithm>
#include <chrono>

#include "support/deadline.h"
#include "ui/toolkit.h"

namespace test {

// Processes events until `done` holds or `ms` milliseconds pass; the last result of `done`.
template <class Done>
bool waitUntil(Done done, int ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        const int left = msLeft(end);
        if (left <= 0) return false;
        ui::waitForEvents(std::min(left, 50) / 1000.0);
        ui::processEvents();
    }
    return true;
}

}  // namespace test
