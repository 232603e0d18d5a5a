// The record file's lines and the recording time: pure code.
//
// A record file is tab-separated text, every line ended by CR LF: one line per recorded
// frame, appended as it is measured, and before the first line of each recording a header
// line. One file can hold several recordings, each starting at its header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// One recorded frame, in the order of the file's columns.
struct RecordValues {
    uint16_t r, g, b, x, y, intensity, col;
    int16_t deltaC;  // signed: -1 when there is no hit
    uint16_t temp;
};

// When the line was written.
struct RecordStamp {
    int month, day, year, hour, minute, second;
};

inline constexpr size_t kRecordLineMax = 128;  // room for the longest data line and its end

// The header: eleven labels, each followed by a tab, then CR LF. Returns its length.
size_t FormatRecordHeader(char* out, size_t size);
// A data line: MM-DD-YYYY, HH:MM:SS, then the values, each followed by a tab except the
// temperature, which ends the line with CR LF. Returns its length (0 when it does not fit).
size_t FormatRecordLine(const RecordStamp& when, const RecordValues& v, char* out, size_t size);

// The recording time of `count` values every `interval` seconds, split into days, hours,
// minutes and seconds. 64-bit: both at their maximum of 65535 make 4,294,836,225 s.
struct RecordTime {
    uint64_t days;
    uint32_t hours, minutes, seconds;
};
RecordTime RecordingTime(uint16_t interval, uint16_t count);

}  // namespace velmora
