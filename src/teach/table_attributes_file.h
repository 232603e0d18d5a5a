// The table-attributes file: 45 indicator colours, one decimal number a line, then the
// texts describing the 31 teach-table rows, one a line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr int kAttrColorCount = 45;
inline constexpr int kAttrRowCount = 31;
inline constexpr int kAttrTextMax = 99;  // characters kept of a row text

struct TableAttributes {
    int32_t colors[kAttrColorCount];
    char texts[kAttrRowCount][kAttrTextMax + 1];
};

// Reads the attributes from a file's contents. Returns false, leaving `out` untouched,
// when the first 45 lines are not 45 decimal numbers. Row texts missing at the end of the
// file are empty; longer ones keep their first 99 characters; a zero byte ends a text and
// other control characters are replaced by blanks.
bool ParseTableAttributes(const char* data, size_t size, TableAttributes* out);

// Reads the file at `path` (at most its first 1 MiB). False when it cannot be read or parsed.
bool ReadTableAttributesFile(const char* path, TableAttributes* out);

}  // namespace velmora
