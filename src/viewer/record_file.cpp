#include "viewer/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/regular_file.h"

namespace velmora {

namespace {

// A data line costs 30 bytes in the table; the columns grow by doubling, so twice that.
constexpr uint64_t kBytesPerLine = 2 * 30;
// No line the recorder writes is longer: past this many bytes a line is no record line, so
// a file of no line ends (a sparse file's zeros) stops at the same limit as lines do.
constexpr uint64_t kLongestLine = 256;
constexpr uint64_t kChunk = 1 << 20;
constexpr uint64_t kShortestLine = 38;  // nine one-digit values, ended by LF alone

}  // namespace

uint64_t SpareMemoryLines() {
    uint64_t availableKb = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %lu kB", &availableKb) == 1) break;
        std::fclose(f);
    }
    if (availableKb == 0) {  // no such line: what the machine has in all
        const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && page > 0) availableKb = uint64_t(pages) * uint64_t(page) / 1024 / 2;
    }
    // Half of it for the table, the rest for the program and everything else.
    return availableKb * 1024 / 2 / kBytesPerLine;
}

RecordFile::~RecordFile() {
    cancel();
    if (worker_.joinable()) worker_.join();
    if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::open(const char* path, std::string* why) {
    if (fd_ >= 0) return false;
    fd_ = OpenRegularFile(path, *why);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        *why = std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    end_ = uint64_t(st.st_size);
    return true;
}

void RecordFile::start(const RecordTable& table, uint64_t maxLines) {
    if (running_ || fd_ < 0) return;
    if (worker_.joinable()) worker_.join();
    if (started_) {  // read on to the length the file has now
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && uint64_t(st.st_size) > end_) end_ = uint64_t(st.st_size);
    }
    started_ = true;
    part_ = table.countsOnly();
    reader_.resume(part_);
    cancel_ = false;
    cancelled_ = limited_ = false;
    error_.clear();
    const uint64_t have = table.size();
    running_ = true;
    worker_ = std::thread([this, have, maxLines] { run(maxLines > have ? maxLines - have : 0); });
}

bool RecordFile::waitForPosition(uint64_t bytes, int ms) {
    std::unique_lock<std::mutex> hold(progressLock_);
    return progress_.wait_for(hold, std::chrono::milliseconds(ms), [&] {
        return !running_.load(std::memory_order_acquire) || position() >= bytes;
    });
}

bool RecordFile::done() {
    if (running_.load(std::memory_order_acquire)) return false;
    if (worker_.joinable()) worker_.join();
    return true;
}

void RecordFile::run(uint64_t room) {
    std::vector<char> buf(kChunk);
    uint64_t at = position_.load();
    // The bytes that can hold `room` lines; the line cut at the limit waits for the next read.
    const uint64_t byteRoom =
        room > (UINT64_MAX - at) / kLongestLine ? UINT64_MAX - at : room * kLongestLine;
    const uint64_t stop = end_ - at > byteRoom ? at + byteRoom : end_;
    bool cut = false;  // the file was cut short meanwhile: its end is where it ends now
    while (at < stop) {
        if (cancel_.load(std::memory_order_relaxed)) {
            cancelled_ = true;
            break;
        }
        // No piece holds more lines than are left: a data line takes at least kShortestLine.
        const uint64_t left = part_.size() < room ? room - part_.size() : 0;
        if (left == 0) break;
        uint64_t want = stop - at < kChunk ? stop - at : kChunk;
        if (left < want / kShortestLine) want = left * kShortestLine;
        const ssize_t n = ::pread(fd_, buf.data(), size_t(want), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = std::strerror(errno);
            break;
        }
        if (n == 0) {
            cut = true;
            break;
        }
        reader_.feed(buf.data(), size_t(n));
        at += uint64_t(n);
        {
            std::lock_guard<std::mutex> hold(progressLock_);
            position_.store(at, std::memory_order_relaxed);
        }
        progress_.notify_all();
    }
    if (!cancelled_ && error_.empty() && !cut && at < end_) limited_ = true;
    if (whole()) reader_.finish();
    {
        std::lock_guard<std::mutex> hold(progressLock_);
        running_.store(false, std::memory_order_release);
    }
    progress_.notify_all();
}

bool ReadRecordFile(const char* path, RecordTable* out, std::string* why, uint64_t maxLines,
                    bool* whole) {
    out->clear();
    RecordFile file;
    if (!file.open(path, why)) return false;
    file.start(*out, maxLines);
    while (!file.waitDone(60000)) {  // asleep until the reading thread is through
    }
    if (!file.error().empty()) {
        *why = file.error();
        return false;
    }
    out->append(std::move(file.part()));
    if (whole) *whole = file.whole();
    return true;
}

}  // namespace velmora
