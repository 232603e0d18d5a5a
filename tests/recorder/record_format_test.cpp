// The record file's exact lines and the recording time over the controls' whole range.
#include "recorder/record_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;

namespace {

// The header ends in a tab after its last name, while a data line has none after its last value;
// both hold eleven columns.
TEST(RecordFormat, HeaderEndsWithATabBeforeTheLineEnd) {
    char buf[kRecordLineMax];
    const size_t n = FormatRecordHeader(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n),
              "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n");
    // A buffer too small for the whole line yields length 0, not a shortened header.
    EXPECT_EQ(FormatRecordHeader(buf, 10), 0u) << "no room: nothing";
}

TEST(RecordFormat, DataLinesAreTabSeparatedWithSignedDeltaC) {
    // The stamp runs month, day, year, hour, minute, second, so {3, 7, 2026, 9, 5, 1} prints as
    // 03-07-2026 and 09:05:01. Delta C, the eighth value, is signed and reaches -32768, where its
    // neighbours reach 65535.
    const struct {
        RecordStamp when;
        RecordValues v;
        const char* line;
    } cases[] = {
        {{3, 7, 2026, 9, 5, 1},
         {1200, 800, 400, 2048, 1365, 800, 2, 17, 31},
         "03-07-2026\t09:05:01\t1200\t800\t400\t2048\t1365\t800\t2\t17\t31\r\n"},
        {{12, 31, 2026, 23, 59, 59},
         {0, 0, 0, 0, 0, 0, 255, -1, 0},
         "12-31-2026\t23:59:59\t0\t0\t0\t0\t0\t0\t255\t-1\t0\r\n"},
        {{1, 1, 2027, 0, 0, 0},
         {65535, 65535, 65535, 65535, 65535, 65535, 65535, -32768, 65535},
         "01-01-2027\t00:00:00\t65535\t65535\t65535\t65535\t65535\t65535\t65535\t-"
         "32768\t65535\r\n"},
    };
    for (const auto& c : cases) {
        char buf[kRecordLineMax];
        const size_t n = FormatRecordLine(c.when, c.v, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), c.line);
    }
    // Twenty bytes would take just the date, the time and their tabs, 10 + 1 + 8 + 1.
    char small[20];
    EXPECT_EQ(FormatRecordLine(cases[0].when, cases[0].v, small, sizeof small), 0u);
}

TEST(RecordFormat, RecordingTimeNeverOverflows) {
    // 65535 x 65535 exceeds a signed 32-bit int, to which uint16_t operands promote. Its 49708
    // days leave 65,025 s, which is 18:03:45.
    const struct {
        uint16_t interval, count;
        uint64_t days;
        uint32_t hours, minutes, seconds;
    } cases[] = {
        {10, 10000, 1, 3, 46, 40}, {65535, 65535, 49708, 18, 3, 45},  // 4,294,836,225 s
        {0, 65535, 0, 0, 0, 0},    {1, 59, 0, 0, 0, 59},
        {60, 1440, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const RecordTime t = RecordingTime(c.interval, c.count);
        EXPECT_EQ(t.days, c.days) << c.interval << " x " << c.count;
        EXPECT_EQ(t.hours, c.hours) << c.interval << " x " << c.count;
        EXPECT_EQ(t.minutes, c.minutes) << c.interval << " x " << c.count;
        EXPECT_EQ(t.seconds, c.seconds) << c.interval << " x " << c.count;
    }
}

}  // namespace
