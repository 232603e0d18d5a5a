// What every fuzz target shares: reading the input as a script, and stopping hard on a
// broken invariant so that libFuzzer (or the replay) records the input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// The path of a file `name` in a folder of this process's own, made at the first call (in
// /dev/shm when it may be written, so the many writes stay in memory) and removed with the
// file when the process ends. For targets that read their input through a real file.
inline const std::string& privateFile(const char* name) {
    static std::string folder, path;
    if (path.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        std::string tmpl = std::string(base) + "/velmora-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
        folder = tmpl;
        path = folder + "/" + name;
        std::atexit([] {
            unlink(path.c_str());
            rmdir(folder.c_str());
        });
    }
    return path;
}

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
