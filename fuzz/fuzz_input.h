// What every fuzz target shares: reading the input as a script, and stopping hard on a
// broken invariant so that libFuzzer (or the replay) records the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::fflush(stderr);                                                               \
            __builtin_trap();                                                                  \
        }                                                                                      \
    } while (0)

namespace fuzz {

// The input read front to back; past its end every read gives zeros and empty pieces.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool empty() const { return p_ == end_; }
    size_t left() const { return size_t(end_ - p_); }
    uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    uint16_t word() { return uint16_t(byte() << 8 | byte()); }
    int32_t int32() { return int32_t(uint32_t(word()) << 16 | word()); }
    // Up to n bytes.
    std::vector<uint8_t> bytes(size_t n) {
        const size_t take = n < left() ? n : left();
        std::vector<uint8_t> v(p_, p_ + take);
        p_ += take;
        return v;
    }
    // Exactly n bytes, zeros where the input has ended.
    std::vector<uint8_t> padded(size_t n) {
        std::vector<uint8_t> v = bytes(n);
        v.resize(n, 0);
        return v;
    }
    std::vector<uint8_t> rest() { return bytes(left()); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

}  // namespace fuzz
