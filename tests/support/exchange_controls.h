// The controls that start exchanges with the sensor and those that steer one, as the program
// lists them (common/page_controls.h), in the two views the tests take of them.
#pragma once

#include <vector>

#include "common/page_controls.h"

namespace test {

using velmora::ExchangeControl;
using velmora::kExchangeControls;
using velmora::WhileExchanging;

// The buttons that start an exchange, dimmed or not while one runs.
inline std::vector<int> exchangeStarters() {
    std::vector<int> v;
    for (const ExchangeControl& c : kExchangeControls)
        if (c.guard != WhileExchanging::Steers) v.push_back(c.id);
    return v;
}

// Every control an exchange dims while it runs, and nothing else.
inline std::vector<int> dimmedWhileExchanging() {
    std::vector<int> v;
    for (const ExchangeControl& c : kExchangeControls)
        if (c.guard != WhileExchanging::Refuses) v.push_back(c.id);
    return v;
}

}  // namespace test
