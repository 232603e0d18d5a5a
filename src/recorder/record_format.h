// The record file's lines and the recording time: pure code.
//
// A record file is tab-separated text, every line ended by CR LF: one line per recorded
// frame, appended as it is measured, and before the first line of each recording a header
// line. One file can hold several recordings, each starting at its header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// One recorded frame.
struct RecordValues {
    uint16_t r, g, b, x, y, intensity, col;
    int16_t deltaC;  // signed: -1 when there is no hit
    uint16_t temp;
};

// A value column of the file: its header text, the value it holds, and whether the viewer's
// cursor readout sets it apart from the column before (three blanks instead of two).
struct RecordColumn {
    const char* label;
    uint16_t RecordValues::*u;  // an unsigned value, or
    int16_t RecordValues::*s;   // a signed one
    bool groupStart;
    int32_t of(const RecordValues& v) const { return u ? int32_t(v.*u) : int32_t(v.*s); }
};

// The value columns after the date and the time, in file order. The recorder's lines, the
// viewer's reader, its CSV export and its cursor readout all follow this table.
inline constexpr RecordColumn kRecordColumns[] = {
    {"RED", &RecordValues::r, nullptr, true},
    {"GREEN", &RecordValues::g, nullptr, false},
    {"BLUE", &RecordValues::b, nullptr, false},
    {"X s", &RecordValues::x, nullptr, true},
    {"Y i", &RecordValues::y, nullptr, false},
    {"INT M", &RecordValues::intensity, nullptr, false},
    {"COLOR", &RecordValues::col, nullptr, true},
    {"delta C", nullptr, &RecordValues::deltaC, true},
    {"TEMP", &RecordValues::temp, nullptr, true},
};
inline constexpr size_t kRecordColumnCount = sizeof kRecordColumns / sizeof kRecordColumns[0];
inline constexpr const char* kRecordDateLabel = "DATE";
inline constexpr const char* kRecordTimeLabel = "TIME";

// When the line was written.
struct RecordStamp {
    int month, day, year, hour, minute, second;
};

inline constexpr size_t kRecordLineMax = 128;  // room for the longest data line and its end

// The header: DATE, TIME and the columns' labels, each followed by a tab, then CR LF.
// Returns its length (0 when it does not fit).
size_t FormatRecordHeader(char* out, size_t size);
// A data line: MM-DD-YYYY, HH:MM:SS, then the values, each followed by a tab except the
// last, which ends the line with CR LF. Returns its length (0 when it does not fit).
size_t FormatRecordLine(const RecordStamp& when, const RecordValues& v, char* out, size_t size);
// The values in the columns' order, each after a `separator`, in decimal. Returns the length
// written (0 when it does not fit); `out` ends in a NUL either way when `size` is not 0.
size_t FormatRecordValues(const RecordValues& v, char separator, char* out, size_t size);

// The recording time of `count` values every `interval` seconds, split into days, hours,
// minutes and seconds. 64-bit: both at their maximum of 65535 make 4,294,836,225 s.
struct RecordTime {
    uint64_t days;
    uint32_t hours, minutes, seconds;
};
RecordTime RecordingTime(uint16_t interval, uint16_t count);

}  // namespace velmora
