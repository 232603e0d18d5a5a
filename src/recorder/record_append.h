// Appending to a record file, shared by the recorder and velmora-cli: one whole line at a
// time, the file opened and closed around it, so other programs can read the file while it
// grows and a crash loses at most the line being written. A line that does not fit whole
// (disk full) is cut off again, so no later line joins a fragment. No Qt.
#pragma once

#include <cstddef>

#include "recorder/record_format.h"

namespace velmora {

// Appends `n` bytes to the file at `path`, creating it when needed. 0, or the errno of
// what failed.
int AppendToRecordFile(const char* path, const char* data, size_t n);

// Whether a line could be appended to the file at `path` now: 0, or the errno an append
// would meet. Opens the file as an append does and leaves no file behind that was not there.
int ProbeRecordFile(const char* path);

// Whether the file at `path` holds bytes after its last line end (a last line without its
// CR LF, left by another program); false for a missing or empty file.
bool EndsWithinLine(const char* path);

// The header line to append to the file at `path`, ended by CR LF; when the file's last
// line lacks its end (left so by another program), a CR LF first, so the header starts a
// line of its own and that line keeps its text. Returns its length.
size_t FormatHeaderFor(const char* path, char* out, size_t size);

// The stamp of a line written now, in local time.
RecordStamp RecordStampNow();
// The record file's values of the frame in the data variables (dataR .. dataTemp).
RecordValues CurrentRecordValues();
// The record line of the frame in the data variables (dataR .. dataTemp), stamped now.
// Returns its length (0 when it does not fit).
size_t FormatCurrentRecordLine(char* out, size_t size);

}  // namespace velmora
