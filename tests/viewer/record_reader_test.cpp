// Reading record files back: a table of small files written byte by byte, each read from
// disk and again fed to the reader in pieces of every size, so a line split between two
// reads is read as it is whole.
#include "viewer/record_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/record_file.h"

using namespace velmora;

namespace {

// Pairs small record texts, built from a header and three data lines, with the rows, header
// positions and skip counts expected of them. Two tests walk that one table of cases: one writes
// each text to disk and calls ReadRecordFile, the other feeds a RecordReader piece by piece and
// then calls finish(). Both hand the filled RecordTable to expectTable. The other tests cover the
// column order, the reasons given for failed reads, and the conversion between stamps and seconds.
// The text lines L1 to L3 and the rows R1 to R3 state the same values twice, so they must be
// changed together.
const std::string H = "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";
const std::string L1 = "03-07-2026\t09:05:01\t1200\t800\t400\t2048\t1365\t800\t2\t17\t31\r\n";
const std::string L2 = "03-07-2026\t09:05:02\t0\t0\t0\t0\t0\t0\t255\t-1\t0\r\n";
// The limits of the columns: 65535 is the largest unsigned 16-bit value and -32768 the smallest
// signed one, which delta C alone may hold.
const std::string L3 =
    "12-31-2026\t23:59:59\t65535\t65535\t65535\t65535\t65535\t65535\t65535\t-32768\t65535\r\n";

std::string lf(std::string s) {  // the same lines ended in LF alone
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// Gives 40 rounds of 256 bytes. As 37 is odd, b * 37 modulo 256 takes each byte value once a
// round, so each round holds exactly one LF and the bytes do break into lines.
std::string binary() {
    std::string s;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) s += char((b * 37 + round) & 0xFF);
    return s;
}

struct Row {
    // Counted from 1 over the lines of the file, headers, empty lines and skipped lines included.
    // The constants below hold 0 until at() fills it in.
    uint32_t line;
    RecordStamp when;
    RecordValues v;
};
const Row R1 = {0, {3, 7, 2026, 9, 5, 1}, {1200, 800, 400, 2048, 1365, 800, 2, 17, 31}};
const Row R2 = {0, {3, 7, 2026, 9, 5, 2}, {0, 0, 0, 0, 0, 0, 255, -1, 0}};
const Row R3 = {0,
                {12, 31, 2026, 23, 59, 59},
                {65535, 65535, 65535, 65535, 65535, 65535, 65535, -32768, 65535}};
// Works on a copy, so one constant can stand at different lines in different cases.
Row at(Row r, uint32_t line) {
    r.line = line;
    return r;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Row> rows;
    // For each header, the number of rows read before it: H + L1 + H gives {0, 1}, and a header
    // after the last row gives the row count.
    std::vector<size_t> headers;
    uint64_t skipped, firstSkipped;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> k = {
        {"crlf", H + L1 + L2 + L3, {at(R1, 2), at(R2, 3), at(R3, 4)}, {0}, 0, 0},
        {"lf", lf(H + L1 + L2), {at(R1, 2), at(R2, 3)}, {0}, 0, 0},
        {"no header (recorded without choosing a file)", L1 + L2, {at(R1, 1), at(R2, 2)}, {}, 0, 0},
        {"several headers", H + L1 + H + L2 + L3, {at(R1, 2), at(R2, 4), at(R3, 5)}, {0, 1}, 0, 0},
        {"header at the very end", L1 + H, {at(R1, 1)}, {1}, 0, 0},
        // A crash cut the last line: even when what is left looks like a line (the
        // temperature 31 cut to 3), it is not believed.
        {"cut in the stamp", H + L1 + "03-07-2026\t09:0", {at(R1, 2)}, {0}, 1, 3},
        {"cut in the last value",
         H + L1 + L2.substr(0, L2.size() - 3) + "3",
         {at(R1, 2)},
         {0},
         1,
         3},
        {"cut before its LF", H + L1 + L2.substr(0, L2.size() - 1), {at(R1, 2)}, {0}, 1, 3},
        // The recorder ends a cut line before it appends a header.
        {"cut line ended, then a header",
         L1 + "03-07-2026\t09:0\r\n" + H + L2,
         {at(R1, 1), at(R2, 4)},
         {1},
         1,
         2},
        {"text in a number",
         H + L1 + "03-07-2026\t09:05:02\t12a4\t0\t0\t0\t0\t0\t255\t-1\t0\r\n" + L3,
         {at(R1, 2), at(R3, 4)},
         {0},
         1,
         3},
        {"blank in a number",
         H + "03-07-2026\t09:05:02\t 12\t0\t0\t0\t0\t0\t255\t-1\t0\r\n" + L1,
         {at(R1, 3)},
         {0},
         1,
         2},
        {"value over 16 bits",
         L1 + "03-07-2026\t09:05:02\t65536\t0\t0\t0\t0\t0\t255\t-1\t0\r\n",
         {at(R1, 1)},
         {},
         1,
         2},
        {"minus in an unsigned value",
         "03-07-2026\t09:05:02\t-1\t0\t0\t0\t0\t0\t255\t-1\t0\r\n" + L1,
         {at(R1, 2)},
         {},
         1,
         1},
        {"a value missing",
         L1 + "03-07-2026\t09:05:02\t0\t0\t0\t0\t0\t255\t-1\t0\r\n" + L2,
         {at(R1, 1), at(R2, 3)},
         {},
         1,
         2},
        {"a value too many",
         "03-07-2026\t09:05:02\t0\t0\t0\t0\t0\t0\t0\t255\t-1\t0\r\n" + L2,
         {at(R2, 2)},
         {},
         1,
         1},
        {"no such day",
         L1 + "02-29-2026\t09:05:02\t0\t0\t0\t0\t0\t0\t255\t-1\t0\r\n",
         {at(R1, 1)},
         {},
         1,
         2},
        {"hour 24", "03-07-2026\t24:00:00\t0\t0\t0\t0\t0\t0\t255\t-1\t0\r\n", {}, {}, 1, 1},
        {"empty lines hold nothing to lose", "\r\n" + L1 + "\n\r\n", {at(R1, 2)}, {}, 0, 0},
        {"a line longer than any record line, then a good one",
         std::string(1000, 'x') + "\r\n" + L1,
         {at(R1, 2)},
         {},
         1,
         1},
        {"empty file", "", {}, {}, 0, 0},
        {"binary file", binary(), {}, {}, 0, 1},  // skipped: at least one, checked below
    };
    return k;
}

void expectTable(const Case& c, const RecordTable& t, const char* how) {
    SCOPED_TRACE(std::string(c.name) + ", " + how);
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on with its next case.
    ASSERT_EQ(t.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const Row& e = c.rows[i];
        EXPECT_EQ(t.line[i], e.line) << "row " << i;
        const RecordStamp s = t.stamp(i);
        EXPECT_EQ(std::vector<int>({s.month, s.day, s.year, s.hour, s.minute, s.second}),
                  std::vector<int>({e.when.month, e.when.day, e.when.year, e.when.hour,
                                    e.when.minute, e.when.second}));
        const RecordValues v = t.values(i);
        // Widened to int, which holds both 65535 and -32768, and compared as one list so that a
        // failure prints the whole line.
        EXPECT_EQ(std::vector<int>({v.r, v.g, v.b, v.x, v.y, v.intensity, v.col, v.deltaC, v.temp}),
                  std::vector<int>({e.v.r, e.v.g, e.v.b, e.v.x, e.v.y, e.v.intensity, e.v.col,
                                    e.v.deltaC, e.v.temp}));
    }
    EXPECT_EQ(t.headers, c.headers);
    if (std::string(c.name) == "binary file") {
        EXPECT_GT(t.skipped, 0u);
    } else {
        EXPECT_EQ(t.skipped, c.skipped);
    }
    EXPECT_EQ(t.firstSkipped, c.firstSkipped);
}

TEST(RecordReader, ReadsEveryFileOfTheTableFromDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases()) {
        const std::string path = (dir.path() + "/f.dat").toStdString();
        // Each case reuses the same path; "wb" empties the file first and writes CR and LF
        // unchanged.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (char byte : c.bytes) fputc(byte, f);
        fclose(f);
        RecordTable t;
        std::string why;
        // Starts false, so that only the reader can make the check below pass.
        bool whole = false;
        ASSERT_TRUE(ReadRecordFile(path.c_str(), &t, &why, SpareMemoryLines(), &whole)) << c.name;
        EXPECT_TRUE(whole) << c.name;
        expectTable(c, t, "from disk");
    }
}

TEST(RecordReader, ReadsTheSameInPiecesOfAnySize) {
    for (const Case& c : cases()) {
        // Size 1 parts even CR from LF. The header is 60 bytes long, so at 60 the first piece of a
        // CRLF file that starts with it ends exactly at its line end; 255 takes in several lines
        // at once.
        for (size_t piece : {size_t(1), size_t(2), size_t(7), size_t(60), size_t(255)}) {
            RecordTable t;
            RecordReader reader(t);
            for (size_t at = 0; at < c.bytes.size(); at += piece)
                reader.feed(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
            // Only here can the reader know that a rest without LF will not be completed; the cut
            // cases expect it to be counted as skipped. The empty file gets this call and no
            // feed().
            reader.finish();
            expectTable(c, t, ("pieces of " + std::to_string(piece)).c_str());
        }
    }
}

// Each column of a line goes into the table's vector of that name: the replay, the charts
// and the export read them by name.
TEST(RecordReader, EachColumnLandsInItsNamedVector) {
    RecordTable t;
    RecordReader reader(t);
    // Nine different values, so two swapped columns cannot go unnoticed; R1 has 800 in both GREEN
    // and INT M.
    const std::string line = "01-02-2026\t03:04:05\t11\t12\t13\t14\t15\t16\t17\t-18\t19\r\n";
    reader.feed(line.data(), line.size());
    reader.finish();
    ASSERT_EQ(t.size(), 1u);
    const std::vector<int> named = {t.r[0],         t.g[0],   t.b[0],      t.x[0],   t.y[0],
                                    t.intensity[0], t.col[0], t.deltaC[0], t.temp[0]};
    EXPECT_EQ(named, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, -18, 19}));
}

TEST(RecordReader, AFileThatCannotBeOpenedSaysWhy) {
    QTemporaryDir dir;
    RecordTable t;
    std::string why;
    EXPECT_FALSE(ReadRecordFile((dir.path() + "/none.dat").toUtf8().constData(), &t, &why));
    EXPECT_EQ(why, std::strerror(ENOENT));
    // The text from the first failure is still in `why`, so this call must replace it.
    EXPECT_FALSE(ReadRecordFile(dir.path().toUtf8().constData(), &t, &why)) << "a directory";
    EXPECT_EQ(why, std::strerror(EISDIR));
}

// The calendar behind the time axis: stamps a known number of seconds apart, across a
// month's, a leap day's and a year's end.
TEST(RecordReader, StampSecondsCountCalendarSeconds) {
    // 2028 is a leap year and 2027 is not, so February 28 to March 1 is one day in 2027. 2000,
    // divisible by 400, has 366 days.
    const struct {
        RecordStamp a, b;
        int64_t apart;
    } k[] = {
        {{1, 1, 1970, 0, 0, 0}, {1, 1, 1970, 0, 0, 1}, 1},
        {{2, 28, 2028, 23, 59, 59}, {2, 29, 2028, 0, 0, 0}, 1},
        {{2, 28, 2027, 12, 0, 0}, {3, 1, 2027, 12, 0, 0}, 86400},
        {{12, 31, 2026, 23, 59, 59}, {1, 1, 2027, 0, 0, 0}, 1},
        {{1, 1, 2000, 0, 0, 0}, {1, 1, 2001, 0, 0, 0}, 366 * 86400},
    };
    EXPECT_EQ(StampSeconds({1, 1, 1970, 0, 0, 0}), 0);
    // 30 years with 7 leap days are 10957 days, times 86400 seconds.
    EXPECT_EQ(StampSeconds({1, 1, 2000, 0, 0, 0}), 946684800);  // the well-known Unix time
    for (const auto& c : k) {
        EXPECT_EQ(StampSeconds(c.b) - StampSeconds(c.a), c.apart);
        // Turning the seconds back must give the same stamp, so both directions agree on month
        // lengths and leap days.
        const RecordStamp back = SecondsStamp(StampSeconds(c.b));
        EXPECT_EQ(
            std::vector<int>(
                {back.month, back.day, back.year, back.hour, back.minute, back.second}),
            std::vector<int>({c.b.month, c.b.day, c.b.year, c.b.hour, c.b.minute, c.b.second}));
    }
}

}  // namespace
