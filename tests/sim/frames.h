// Small helpers to write requests and answers as word lists in the tests.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "protocol/frame.h"

namespace vsim::test {

using Bytes = std::vector<uint8_t>;

// A request: sync, order, then the given payload words; the rest of the frame is `fill`.
inline Bytes request(uint16_t order, std::initializer_list<uint16_t> payload = {},
                     uint16_t fill = 0) {
    Bytes b(frame::kBytes);
    for (int i = 0; i < frame::kWords; ++i) frame::putWord(b.data(), i, fill);
    frame::putWord(b.data(), 0, frame::kSync);
    frame::putWord(b.data(), 1, order);
    int i = 2;
    for (uint16_t w : payload) frame::putWord(b.data(), i++, w);
    return b;
}

// An answer: 0x00AA, order, then the given words, zero after them.
inline Bytes answer(uint16_t order, std::initializer_list<uint16_t> words = {}) {
    Bytes b(frame::kBytes, 0);
    frame::putWord(b.data(), 0, frame::kAnswer);
    frame::putWord(b.data(), 1, order);
    int i = 2;
    for (uint16_t w : words) frame::putWord(b.data(), i++, w);
    return b;
}

// The echo of a request: the request with the answer header in place of the sync.
inline Bytes echoOf(Bytes req) {
    frame::putWord(req.data(), 0, frame::kAnswer);
    return req;
}

inline uint16_t word(const Bytes& b, int i) { return frame::getWord(b.data(), i); }

}  // namespace vsim::test
