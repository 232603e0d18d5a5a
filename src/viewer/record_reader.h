// Reading a record file back: pure code.
//
// The file is what the recorder writes (recorder/record_format.h): header lines and
// tab-separated data lines, each ended by CR LF. Files written elsewhere or copied through
// other systems may end their lines in LF alone, and a crash can leave the last line cut
// off; both read. A line that is not a header and not a complete data line is skipped and
// counted, and the first such line's number is kept, so the operator learns where to look.
//
// The values are kept column by column at their own width (a million lines take about
// 30 bytes each), so a file of a long shift fits in memory a few times smaller than a list
// of line objects would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "recorder/record_format.h"

namespace velmora {

struct RecordTable {
    // One entry per data line, in file order.
    std::vector<uint16_t> r, g, b, x, y, intensity, col, temp;
    std::vector<int16_t> deltaC;
    std::vector<int64_t> time;   // the line's stamp as seconds of a calendar that starts at
                                 // 01-01-1970 00:00:00 (no time zone: the stamp as written)
    std::vector<uint32_t> line;  // number of the line in the file, the first being 1

    std::vector<size_t> headers;  // for every header line, the entry the data after it starts at
    uint64_t lines = 0;           // lines in the file, a last one without its end included
    uint64_t skipped = 0;         // lines that could not be read
    uint64_t firstSkipped = 0;    // number of the first of them, 0 when none

    size_t size() const { return time.size(); }
    RecordValues values(size_t i) const;
    RecordStamp stamp(size_t i) const;
    void clear();
};

// Takes a record file's bytes in pieces of any size, as they are read.
class RecordReader {
public:
    explicit RecordReader(RecordTable& out);
    void feed(const char* data, size_t n);
    // The end of the file. A last line without its end was cut off while being written: its
    // last value may be cut short, so it is skipped, not believed.
    void finish();

private:
    void takeLine(const char* s, size_t n);
    void badLine();

    RecordTable& t_;
    static constexpr size_t kLineMax = 256;  // longer than any line the recorder writes
    char part_[kLineMax];                    // the start of a line that the last piece cut
    size_t partLen_ = 0;
    bool overlong_ = false;  // the current line outgrew kLineMax: it is not a record line
};

// Reads the record file at `path` into `out` (cleared first). False when the file cannot be
// opened or read, with the errno in `err`.
bool ReadRecordFile(const char* path, RecordTable* out, int* err);

// The calendar seconds of a stamp and back (days from 01-01-1970, proleptic Gregorian).
int64_t StampSeconds(const RecordStamp& s);
RecordStamp SecondsStamp(int64_t seconds);

}  // namespace velmora
