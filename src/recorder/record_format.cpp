#include "recorder/record_format.h"

#include <cstdio>

namespace velmora {

size_t FormatRecordHeader(char* out, size_t size) {
    static const char kHeader[] =
        "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";
    if (size < sizeof kHeader) return 0;
    for (size_t i = 0; i < sizeof kHeader; ++i) out[i] = kHeader[i];
    return sizeof kHeader - 1;
}

size_t FormatRecordLine(const RecordStamp& w, const RecordValues& v, char* out, size_t size) {
    const int n = snprintf(out, size,
                           "%02d-%02d-%04d\t%02d:%02d:%02d\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%d\t%u\r\n",
                           w.month, w.day, w.year, w.hour, w.minute, w.second, unsigned(v.r),
                           unsigned(v.g), unsigned(v.b), unsigned(v.x), unsigned(v.y),
                           unsigned(v.intensity), unsigned(v.col), int(v.deltaC), unsigned(v.temp));
    return n > 0 && size_t(n) < size ? size_t(n) : 0;
}

RecordTime RecordingTime(uint16_t interval, uint16_t count) {
    uint64_t rest = uint64_t(interval) * count;
    RecordTime t;
    t.days = rest / 86400;
    rest -= t.days * 86400;
    t.hours = uint32_t(rest / 3600);
    rest -= uint64_t(t.hours) * 3600;
    t.minutes = uint32_t(rest / 60);
    t.seconds = uint32_t(rest - uint64_t(t.minutes) * 60);
    return t;
}

}  // namespace velmora
