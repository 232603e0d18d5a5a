// ---- the record file: one append per line --------------------------------------------------
// Every line is appended with the file opened and closed around it, so other programs can
// read the file while it grows and a crash loses at most the line being written. A line
// that does not fit whole (disk full) is cut off again, so no later line joins a fragment.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/globals.h"
#include "params/variables.h"
#include "recorder/record_format.h"
#include "recorder/recorder.h"

namespace velmora {

namespace {

char lastError[128] = "no record file is selected";

void noteError(int err) {
    const char* why = strerror_r(err, lastError, sizeof lastError);  // GNU: may not use buf
    if (why != lastError) {
        std::strncpy(lastError, why, sizeof lastError - 1);
        lastError[sizeof lastError - 1] = '\0';
    }
}

bool appendToRecordFile(const char* data, size_t n) {
    if (recFileName[0] == '\0') {
        std::strcpy(lastError, "no record file is selected");
        return false;
    }
    const int fd = ::open(recFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        noteError(errno);
        return false;
    }
    struct stat st;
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
            err = w < 0 ? errno : ENOSPC;
            break;
        }
    }
    if (done < n && done > 0 && before >= 0) {
        const int cut = ::ftruncate(fd, before);  // best effort: the line is lost either way
        (void)cut;
    }
    if (::close(fd) != 0 && err == 0 && done == n) err = errno;
    if (done < n || err != 0) {
        noteError(err != 0 ? err : EIO);
        return false;
    }
    return true;
}

RecordStamp now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

bool WriteFileHeader() {
    char line[kRecordLineMax];
    const size_t n = FormatRecordHeader(line, sizeof line);
    return appendToRecordFile(line, n);
}

bool ToFile() {
    const RecordValues v{dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataDeltaC, dataTemp};
    char line[kRecordLineMax];
    const size_t n = FormatRecordLine(now(), v, line, sizeof line);
    if (n > 0 && appendToRecordFile(line, n)) return true;
    ++lostLines;
    return false;
}

const char* RecordFileError() { return lastError; }

}  // namespace velmora
