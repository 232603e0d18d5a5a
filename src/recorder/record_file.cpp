// ---- the record file: one append per line --------------------------------------------------
// Every line is appended whole, the file opened and closed around it (record_append.h).
#include <cstring>

#include "common/globals.h"
#include "recorder/record_append.h"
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
    const int err = AppendToRecordFile(recFileName, data, n);
    if (err != 0) noteError(err);
    return err == 0;
}

}  // namespace

bool WriteFileHeader() {
    char line[kRecordLineMax + 2];
    size_t n = 0;
    // A last line that another program left without its end is ended first: the header
    // starts a line of its own, and that line keeps its text.
    if (recFileName[0] != '\0' && EndsWithinLine(recFileName)) {
        line[0] = '\r';
        line[1] = '\n';
        n = 2;
    }
    n += FormatRecordHeader(line + n, sizeof line - n);
    return appendToRecordFile(line, n);
}

bool ToFile() {
    char line[kRecordLineMax];
    const size_t n = FormatCurrentRecordLine(line, sizeof line);
    if (n > 0 && appendToRecordFile(line, n)) return true;
    ++lostLines;
    return false;
}

const char* RecordFileError() { return lastError; }

}  // namespace velmora
