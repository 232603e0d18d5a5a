// ---- the record file: one append per line --------------------------------------------------
// Every line is appended whole, the file opened and closed around it (record_append.h). The
// first line of a recording carries the recording's header in the same append, so a header
// never stands in the file without a line of its own behind it.
#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "recorder/record_append.h"
#include "recorder/recorder.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

char lastError[128] = "no record file is selected";
bool headerDue = true;  // the next line is the first of a recording: its header goes first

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

void HeaderBeforeNextLine() { headerDue = true; }

bool ToFile() {
    char text[2 + 2 * kRecordLineMax];
    const size_t head =
        headerDue && recFileName[0] != '\0' ? FormatHeaderFor(recFileName, text, sizeof text) : 0;
    const size_t n = FormatCurrentRecordLine(text + head, sizeof text - head);
    if (n > 0 && appendToRecordFile(text, head + n)) {
        headerDue = false;
        return true;
    }
    ++lostLines;
    return false;
}

const char* RecordFileError() { return lastError; }

bool RecordFileWritable() {
    const int err = ProbeRecordFile(recFileName);
    if (err == 0) return true;
    noteError(err);
    char text[kPathSize + sizeof lastError + 128];
    std::snprintf(text, sizeof text,
                  "Lines cannot be written to the record file\n%s\n(%s).\n"
                  "Choose another record file with SELECT FILE.",
                  recFileName, lastError);
    ui::messagePopup("ATTENTION!", text);
    return false;
}

bool RefuseUnwritableRecordFile(const char* notDone) {
    if (recFileName[0] != '\0') return !RecordFileWritable();
    char text[200];
    std::snprintf(text, sizeof text,
                  "No record file is selected: %s\nChoose a record file with SELECT FILE.",
                  notDone);
    ui::messagePopup("ATTENTION!", text);
    return true;
}

}  // namespace velmora
