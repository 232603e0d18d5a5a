// The table-attributes file: 45 indicator colours, one decimal number a line, then the
// texts describing the 31 teach-table rows, one a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/outside_text.h"

namespace velmora {

inline constexpr int kAttrColorCount = 45;
inline constexpr int kAttrRowCount = 31;
inline constexpr int kAttrTextMax = 99;  // characters kept of a row text
inline constexpr int kAttrTextBytes = kAttrTextMax * kUtf8CharBytes;  // their UTF-8 at most

struct TableAttributes {
    int32_t colors[kAttrColorCount];
    char texts[kAttrRowCount][kAttrTextBytes + 1];  // UTF-8
};

// Reads the attributes from a file's contents. Returns false, leaving `out` untouched,
// when the first 45 lines are not 45 decimal numbers. The row texts are read as UTF-8, or,
// when any of them is not well-formed UTF-8, all as Windows code page 1252 (files written on
// Windows by the earlier program); they come out as UTF-8. Row texts missing at the end of
// the file are empty; longer ones keep their first 99 characters; a zero byte ends a text
// and other control characters are replaced by blanks.
// `badLine`, when given, receives the 1-based line that is not a number (or the line after
// the last one when the file ends too early).
bool ParseTableAttributes(const char* data, size_t size, TableAttributes* out,
                          int* badLine = nullptr);

// The largest file taken: 76 lines of any length a text editor leaves is far less.
inline constexpr long kAttrFileMaxBytes = 1 << 20;

// Reads the file at `path`, opened without waiting, when it is a regular file of at most
// kAttrFileMaxBytes. False when it cannot be read (a folder, a FIFO, too large, nothing
// there) or parsed; `badLine` as above, 0 when the file cannot be read at all, and then
// `why` (when given) says why and `missing` whether nothing is there.
bool ReadTableAttributesFile(const char* path, TableAttributes* out, int* badLine = nullptr,
                             std::string* why = nullptr, bool* missing = nullptr);

// The file's bytes: 45 colours right-aligned in 10 characters, then the 31 row texts as
// given (UTF-8), every line ended by CR LF. A line break inside a text becomes a blank, so the
// texts always load back into the same 31 rows.
std::string FormatTableAttributes(const int32_t colors[kAttrColorCount],
                                  const char* const texts[kAttrRowCount]);

}  // namespace velmora
