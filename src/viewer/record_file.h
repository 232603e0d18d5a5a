// Reading a record file from disk: pure code (POSIX and a thread of its own).
//
// The file is opened without waiting (a FIFO or a device is refused, common/regular_file.h)
// and read up to the length it had when it was opened, so a file that another program goes
// on writing has an end. Reading it on later takes what was added since. The table grows
// with the lines read, never by the file's size, and stops at a limit of lines: the memory
// the machine can spare, so a file larger than that is read in part and says so.
//
// The reading runs in a thread of its own, so a window stays responsive meanwhile; it can be
// cancelled, and tells how far it got.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "viewer/record_reader.h"

namespace velmora {

// The data lines the memory the machine has available now can hold, with room to spare
// for the program and for the columns' growth.
uint64_t SpareMemoryLines();

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();  // cancels a read that runs and waits for it

    // Opens the file at `path`; false with the reason in `why` ("No such file or
    // directory", "not a regular file", ...).
    bool open(const char* path, std::string* why);
    bool isOpen() const { return fd_ >= 0; }

    // Starts reading `table`'s file on from where the last read stopped: the first time to
    // the length the file had when it was opened, later to the length it has now. The
    // lines go into a table of their own (part()); `table` is only looked at here, for the
    // lines it holds. At most `maxLines` data lines in all; the line after the last one
    // read waits for the next start.
    void start(const RecordTable& table, uint64_t maxLines = SpareMemoryLines());
    void cancel() { cancel_ = true; }
    // True once the read started last has ended (at once when none runs).
    bool done();
    // Blocks up to `ms` milliseconds until the read has got to `bytes` of the file, or has
    // ended; true when it has got there (or ended).
    bool waitForPosition(uint64_t bytes, int ms);
    // Blocks up to `ms` until the read has ended; true when it has.
    bool waitDone(int ms) { return waitForPosition(UINT64_MAX, ms) && done(); }

    // How far the read has got, in bytes of the file, and where it is to end.
    uint64_t position() const { return position_.load(std::memory_order_relaxed); }
    uint64_t end() const { return end_; }

    // After done(): the lines read, for RecordTable::append(), and how the read ended.
    RecordTable& part() { return part_; }
    bool whole() const { return !cancelled_ && !limited_ && error_.empty(); }
    bool cancelled() const { return cancelled_; }
    bool limited() const { return limited_; }  // stopped at maxLines
    const std::string& error() const { return error_; }

private:
    void run(uint64_t maxLines);

    int fd_ = -1;
    uint64_t end_ = 0;  // the length the file had when the read started
    std::atomic<uint64_t> position_{0};
    std::atomic<bool> cancel_{false}, running_{false};
    std::thread worker_;
    std::mutex progressLock_;  // with `progress_`: a waiter wakes at each piece and at the end
    std::condition_variable progress_;
    RecordTable part_;
    RecordReader reader_{part_};
    bool started_ = false;
    bool cancelled_ = false, limited_ = false;
    std::string error_;
};

// Reads the record file at `path` into `out` (cleared first), from start to end in the
// calling thread. False when the file cannot be opened or read, with the reason in `why`;
// `whole` false when it was read in part (at maxLines).
bool ReadRecordFile(const char* path, RecordTable* out, std::string* why,
                    uint64_t maxLines = SpareMemoryLines(), bool* whole = nullptr);

}  // namespace velmora
