// Lines of a record file as comma-separated values for a spreadsheet: pure code.
#pragma once

#include <cstddef>

#include "viewer/record_reader.h"

namespace velmora {

// Writes entries [first, last] of `t` to a new file at `path` (replacing one that is there):
// the header, then per entry its line number in the record file, date, time and the
// values, in the record file's order and forms, each line ended by CR LF. False with the
// errno in `err` when the file cannot be written whole.
bool WriteRecordCsv(const char* path, const RecordTable& t, size_t first, size_t last, int* err);

}  // namespace velmora
