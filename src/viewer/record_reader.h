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
    void push(const RecordValues& v);
    RecordStamp stamp(size_t i) const;
    void clear();
    // The table's counts without its lines: where the lines read on from the file start.
    RecordTable countsOnly() const;
    // Takes the lines read on into a table made by countsOnly() of this one.
    void append(RecordTable&& more);
};

// The table's vector of each record column, in the order of kRecordColumns.
struct RecordTableColumn {
    std::vector<uint16_t> RecordTable::*u;
    std::vector<int16_t> RecordTable::*s;
};
inline constexpr RecordTableColumn kRecordTableColumns[] = {
    {&RecordTable::r, nullptr},    {&RecordTable::g, nullptr},
    {&RecordTable::b, nullptr},    {&RecordTable::x, nullptr},
    {&RecordTable::y, nullptr},    {&RecordTable::intensity, nullptr},
    {&RecordTable::col, nullptr},  {nullptr, &RecordTable::deltaC},
    {&RecordTable::temp, nullptr},
};

// Takes a record file's bytes in pieces of any size, as they are read.
class RecordReader {
public:
    explicit RecordReader(RecordTable& out);
    void feed(const char* data, size_t n);
    // The end of the file. A last line without its end was cut off while being written: its
    // last value may be cut short, so it is skipped, not believed.
    void finish();
    // The file grew after finish(): its last line may go on. Takes it back from the counts
    // and goes on into `out`, which holds the counts of the table read so far.
    void resume(RecordTable& out);

private:
    void takeLine(const char* s, size_t n);
    void badLine();

    RecordTable* t_;
    static constexpr size_t kLineMax = 256;  // longer than any line the recorder writes
    char part_[kLineMax];                    // the start of a line that the last piece cut
    size_t partLen_ = 0;
    bool overlong_ = false;    // the current line outgrew kLineMax: it is not a record line
    bool cutCounted_ = false;  // finish() counted the last line as skipped
    uint64_t firstSkippedBefore_ = 0;
};

// The calendar seconds of a stamp and back (days from 01-01-1970, proleptic Gregorian).
int64_t StampSeconds(const RecordStamp& s);
RecordStamp SecondsStamp(int64_t seconds);

}  // namespace velmora
