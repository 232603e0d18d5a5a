/*
 * A thread sleeps until the deadline, then probes the FIFO about every 100 ms until the destructor
 * stops and joins it.
 */
#include "support/fifo_watch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace test {

FifoWatch::FifoWatch(std::string path, int ms) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) thread_ = std::thread([this, ms] { watch(ms); });
}

FifoWatch::~FifoWatch() {
    {
        std::lock_guard<std::mutex> lock(m_);
        // Set under the mutex, so the wake-up cannot fall between the thread's test of stop_ and
        // its sleep.
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FifoWatch::watch(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    if (cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; })) return;
    // A write end opened without blocking exists only while a reader has the FIFO open.
    do {
        // With no reader this fails at once with ENXIO, and the loop tries again.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            waitedOn_ = true;
            ::close(fd);
        }
    } while (!cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }));
}

}  // namespace test
