// The calibration pages against the simulated sensor: the fixture of the exchanges, plus
// requests put to the simulated sensor directly (as another program would have made them)
// and what its EEPROM holds.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "protocol/frame.h"
#include "support/exchange_fixture.h"

namespace test {

inline constexpr int kRootAddress = 5888;

// One request handled by the simulated sensor itself, not through the program's link.
inline void tell(vsim::Sensor& sensor, uint16_t order, std::initializer_list<uint16_t> payload) {
    uint8_t req[frame::kBytes] = {};
    frame::putWord(req, 0, frame::kSync);
    frame::putWord(req, 1, order);
    int w = 2;
    for (uint16_t v : payload) frame::putWord(req, w++, v);
    vsim::Answer answer;
    sensor.handle(req, answer);
}

// Zeros the sensor's cube-root table, so a transfer shows in what it holds.
inline void wipeRootTable(vsim::Sensor& sensor) {
    for (int first = 0; first < vsim::kRootEntries; first += 14) {
        const auto count = uint16_t(std::min(14, vsim::kRootEntries - first));
        tell(sensor, 182, {uint16_t(kRootAddress + first), count});
    }
}

inline bool tableIsZero(const vsim::RootTable& t) {
    return std::all_of(t.begin(), t.end(), [](uint16_t v) { return v == 0; });
}

inline std::vector<Request> requestsOf(const RequestLog& log, int order) {
    std::vector<Request> out;
    for (const Request& r : log.requests())
        if (wordOf(r, 1) == order) out.push_back(r);
    return out;
}

// Orders of a whole table transfer: the start, then 19 chunks.
inline std::vector<int> tableOrders() {
    std::vector<int> v{180};
    v.insert(v.end(), 19, 182);
    return v;
}

class CalibSim : public SimTest {
protected:
    void start(Transport t) {
        startOver(t);
        ASSERT_EQ(velmora::comecho, 1) << status();
    }
};

// The same behaviour over both transports.
class CalibLinks : public CalibSim, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        CalibSim::SetUp();
        start(GetParam());
    }
};

}  // namespace test
