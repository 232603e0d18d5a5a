/*
 * Builds the text of a record file's lines in the caller's buffer and splits a recording time into
 * units. Header and data lines walk the same column table, which keeps labels above their values.
 * Each formatter carries a running length from piece to piece and gives 0 as soon as one does not
 * fit.
 */
#include "recorder/record_format.h"

#include <cstdio>

namespace velmora {

namespace {

// Appends `text` at `*len`; false when it does not fit with its NUL.
bool put(const char* text, char* out, size_t size, size_t* len) {
    for (; *text; ++text) {
        // One byte stays free for the NUL: a size of 4 takes 3 characters.
        if (*len + 1 >= size) return false;
        out[(*len)++] = *text;
    }
    out[*len] = '\0';
    return true;
}

}  // namespace

size_t FormatRecordHeader(char* out, size_t size) {
    size_t n = 0;
    if (size == 0) return 0;
    out[0] = '\0';
    bool ok = put(kRecordDateLabel, out, size, &n) && put("\t", out, size, &n) &&
              put(kRecordTimeLabel, out, size, &n) && put("\t", out, size, &n);
    for (const RecordColumn& c : kRecordColumns)
        ok = ok && put(c.label, out, size, &n) && put("\t", out, size, &n);
    return ok && put("\r\n", out, size, &n) ? n : 0;
}

size_t FormatRecordValues(const RecordValues& v, char separator, char* out, size_t size) {
    size_t n = 0;
    if (size != 0) out[0] = '\0';
    for (const RecordColumn& c : kRecordColumns) {
        const int k = snprintf(out + n, size - n, "%c%d", separator, int(c.of(v)));
        // snprintf returns the length it wanted, so a result equal to the space left already means
        // a lost digit.
        if (k <= 0 || size_t(k) >= size - n) return 0;
        n += size_t(k);
    }
    return n;
}

size_t FormatRecordLine(const RecordStamp& w, const RecordValues& v, char* out, size_t size) {
    const int n = snprintf(out, size, "%02d-%02d-%04d\t%02d:%02d:%02d", w.month, w.day, w.year,
                           w.hour, w.minute, w.second);
    if (n <= 0 || size_t(n) >= size) return 0;
    size_t len = size_t(n);
    // Starts on the stamp's NUL, so the first tab replaces it.
    const size_t k = FormatRecordValues(v, '\t', out + len, size - len);
    if (k == 0) return 0;
    len += k;
    return put("\r\n", out, size, &len) ? len : 0;
}

RecordTime RecordingTime(uint16_t interval, uint16_t count) {
    uint64_t rest = uint64_t(interval) * count;
    RecordTime t;
    // 13000 values every 7 s make 91000 s: 1 day, 1 hour, 16 minutes and 40 seconds.
    t.days = rest / 86400;
    rest -= t.days * 86400;
    t.hours = uint32_t(rest / 3600);
    rest -= uint64_t(t.hours) * 3600;
    t.minutes = uint32_t(rest / 60);
    t.seconds = uint32_t(rest - uint64_t(t.minutes) * 60);
    return t;
}

}  // namespace velmora
