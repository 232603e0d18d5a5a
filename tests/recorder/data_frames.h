// Data frames as the sensor sends them, built byte for byte for the recorder's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "protocol/frame.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// A data frame whose red word tells frames apart; temperature 30, no colour hit (-1).
inline Bytes dataFrame(uint16_t red) {
    Bytes f(frame::kBytes, 0);
    frame::putWord(f.data(), 0, frame::kAnswer);
    frame::putWord(f.data(), 1, 5);
    frame::putWord(f.data(), 2, red);
    frame::putWord(f.data(), 12, 30);
    frame::putWord(f.data(), 15, 0xFFFF);
    return f;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace test
