// ---- appending whole lines to a record file -------------------------------------------------
#include "recorder/record_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "params/variables.h"

namespace velmora {

int AppendToRecordFile(const char* path, const char* data, size_t n) {
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat st;
    // The length to cut back to if the write stops halfway; -1, when it cannot be read, rules out
    // the cut.
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    size_t done = 0;
    int err = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w > 0) {
            done += size_t(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of being
            // retried for ever.
            err = w < 0 ? errno : ENOSPC;
            break;
        }
    }
    // With 1000 bytes in the file and 20 of a 60-byte line written, the file goes back to 1000.
    if (done < n && done > 0 && before >= 0) {
        const int cut = ::ftruncate(fd, before);  // best effort: the line is lost either way
        (void)cut;
    }
    // Close can still report a failed write; an error met earlier keeps its own code.
    if (::close(fd) != 0 && err == 0 && done == n) err = errno;
    if (done < n || err != 0) return err != 0 ? err : EIO;
    return 0;
}

int ProbeRecordFile(const char* path) {
    // Non-blocking, so a pipe without a reader answers instead of holding the window.
    int fd = ::open(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != ENOENT) return errno;
    // Not there: whether it can be made is known only by making it.
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? 0 : errno;  // made meanwhile by another program
    ::close(fd);
    ::unlink(path);
    return 0;
}

bool EndsWithinLine(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Starting from a line end makes an empty file or a failed read give false.
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last != '\n';
}

size_t FormatHeaderFor(const char* path, char* out, size_t size) {
    size_t n = 0;
    // More than 2 bytes are required so that the size left for the header stays above 0.
    if (size > 2 && EndsWithinLine(path)) {
        out[0] = '\r';
        out[1] = '\n';
        n = 2;
    }
    return n + FormatRecordHeader(out + n, size - n);
}

RecordStamp RecordStampNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The library counts months from 0 and years from 1900: 0 and 125 become 1 and 2025.
    return {tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

RecordValues CurrentRecordValues() {
    // Filled by position, so the order must follow the members of RecordValues; two swapped values
    // would still compile.
    return RecordValues{dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataDeltaC, dataTemp};
}

size_t FormatCurrentRecordLine(char* out, size_t size) {
    return FormatRecordLine(RecordStampNow(), CurrentRecordValues(), out, size);
}

}  // namespace velmora
