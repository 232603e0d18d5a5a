// A FIFO handed to code that must never wait on it. Should anything hold it open for reading
// (a blocking open waiting for a writer, or a read waiting for bytes) once the deadline has
// passed, the watch lets it go on by opening and closing the write end, which ends its open
// and gives its read the end of the file. The test then goes on and fails instead of hanging.
//
// Plain POSIX, no Qt.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class FifoWatch {
public:
    // Makes the FIFO at `path` and watches it from `ms` milliseconds on.
    FifoWatch(std::string path, int ms);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool made() const { return made_; }
    // True when somebody held the FIFO for reading after the deadline.
    bool waitedOn() const { return waitedOn_; }

private:
    void watch(int ms);

    std::string path_;
    bool made_ = false;
    std::atomic<bool> waitedOn_{false};
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace test
