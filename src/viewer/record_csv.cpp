/*
 * Writes the header and then one row per table entry, stopping at the first write that fails; `ok`
 * carries that failure past the close to the return value.
 */
#include "viewer/record_csv.h"

#include <cerrno>
#include <cstdio>

namespace velmora {

namespace {

// LINE, DATE, TIME and the record columns' labels, separated by commas.
bool writeHeader(FILE* f) {
    bool ok = std::fprintf(f, "LINE,%s,%s", kRecordDateLabel, kRecordTimeLabel) > 0;
    for (const RecordColumn& c : kRecordColumns) ok = ok && std::fprintf(f, ",%s", c.label) > 0;
    return ok && std::fputs("\r\n", f) >= 0;
}

}  // namespace

bool WriteRecordCsv(const char* path, const RecordTable& t, size_t first, size_t last, int* err) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        *err = errno;
        return false;
    }
    bool ok = writeHeader(f);
    char values[kRecordLineMax];
    // A `last` beyond the table ends at its last entry.
    for (size_t i = first; ok && i <= last && i < t.size(); ++i) {
        const RecordStamp s = t.stamp(i);
        ok = FormatRecordValues(t.values(i), ',', values, sizeof values) > 0 &&
             std::fprintf(f, "%u,%02d-%02d-%04d,%02d:%02d:%02d%s\r\n", unsigned(t.line[i]), s.month,
                          s.day, s.year, s.hour, s.minute, s.second, values) > 0;
    }
    if (!ok) *err = errno;
    // Buffered text may reach the disk only at the close, so a full disk can show here first; the
    // errno of an earlier failure is kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *err = errno;
    }
    if (ok) *err = 0;
    return ok;
}

}  // namespace velmora
