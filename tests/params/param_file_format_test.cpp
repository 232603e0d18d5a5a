// The parameter file's bytes and its reader, on buffers of exactly the content's size so a
// read past the end shows under the address sanitizer.
#include "params/param_file_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace velmora;

namespace {

using Words = std::array<uint16_t, kParaFileWords>;

// Read-back data in which a shifted or swapped word shows: i * 263 + 1 reaches 64699 at i = 246,
// so nothing wraps and no two words are equal. The first and last words then take the ends of the
// 16-bit range.
Words pattern() {
    Words w;
    for (int i = 0; i < kParaFileWords; ++i) w[i] = uint16_t(i * 263 + 1);
    w[0] = 0;
    w[246] = 65535;
    return w;
}

// The buffer starts as zero bytes, so a position FormatParaFile skipped would stay zero and fail
// the text comparisons.
std::string formatted(const Words& w) {
    std::string s(kParaFileBytes, '\0');
    FormatParaFile(w.data(), s.data());
    return s;
}

// `count` numbers 1, 2, 3, ... one a line with `eol` after each.
std::string numbers(int count, const char* eol = "\r\n") {
    std::string s;
    for (int i = 1; i <= count; ++i) s += std::to_string(i) + eol;
    return s;
}

// Parses from a heap copy without a terminating zero or any byte beyond the content.
ParaFileResult parseExact(const std::string& content, Words& out) {
    // Empty content still gets one allocated byte, but the length passed on is 0, so the parser
    // may read nothing.
    std::unique_ptr<char[]> copy(new char[content.size() ? content.size() : 1]);
    if (!content.empty()) std::memcpy(copy.get(), content.data(), content.size());
    return ParseParaFile(copy.get(), content.size(), out.data());
}

TEST(ParaFileFormat, WritesEachWordRightAlignedInTenCharactersWithCrLf) {
    Words w{};
    w[0] = 7;
    w[1] = 65535;
    w[2] = 0;
    w[246] = 10;
    const std::string s = formatted(w);
    // 247 lines of 12 bytes (ten for the number, two for CR LF) make 2964; word n starts at byte
    // 12 * n, so word 246 starts at 2952.
    ASSERT_EQ(s.size(), 2964u);
    EXPECT_EQ(s.substr(0, 12), "         7\r\n");
    EXPECT_EQ(s.substr(12, 12), "     65535\r\n");
    EXPECT_EQ(s.substr(24, 12), "         0\r\n");
    EXPECT_EQ(s.substr(2952), "        10\r\n");  // line 247, the last
}

TEST(ParaFileFormat, ReadsBackWhatItWrites) {
    const Words w = pattern();
    Words back{};
    const ParaFileResult r = parseExact(formatted(w), back);
    EXPECT_EQ(r.fault, ParaFileFault::None);
    EXPECT_EQ(r.count, 247);
    EXPECT_EQ(back, w);
}

// Anything that separates the numbers, in any width, with leading zeros, with the line ends
// of any system and with or without a final line end, reads the same 247 numbers.
TEST(ParaFileFormat, ReaderTakesAnyWhiteSpaceAndAnyFieldWidth) {
    Words expected;
    for (int i = 0; i < kParaFileWords; ++i) expected[i] = uint16_t(i + 1);
    std::string mixed;
    // For example, 2 becomes a blank, 2, a blank and CR LF, while 3 becomes a tab, 03 and two LFs,
    // which leaves a blank line.
    for (int i = 1; i <= kParaFileWords; ++i)
        mixed += (i % 3 == 0 ? "\t0" : " ") + std::to_string(i) + (i % 2 ? "\n\n" : " \r\n");
    std::string noFinalEnd = numbers(kParaFileWords);
    // The content now ends on a digit, so 247 has to be completed by the end of the input instead
    // of a separator.
    noFinalEnd.resize(noFinalEnd.size() - 2);
    const std::string cases[] = {
        numbers(kParaFileWords, "\n"),
        numbers(kParaFileWords, "\r"),
        numbers(kParaFileWords, " "),
        mixed,
        noFinalEnd,
        numbers(kParaFileWords) + "\r\n\r\n  \n",
    };
    for (const std::string& c : cases) {
        Words out{};
        const ParaFileResult r = parseExact(c, out);
        EXPECT_EQ(r.fault, ParaFileFault::None) << c.substr(0, 40);
        EXPECT_EQ(out, expected) << c.substr(0, 40);
    }
}

// Puts text in place of one number, counting lines from 1; the other 246 stay valid, so the fault
// can come from that line alone.
std::string withLine(int line, const std::string& text) {
    std::string s;
    for (int i = 1; i <= kParaFileWords; ++i) s += (i == line ? text : std::to_string(i)) + "\r\n";
    return s;
}

std::string binary() {
    std::string s;
    for (int i = 0; i < 4096; ++i) s += char(uint8_t(i * 37 + 11));
    return s;
}

struct BadCase {
    const char* name;
    std::string content;
    ParaFileFault fault;
    // For TooFew this is the line where the next number was due, not where the content ended: 247
    // after 246 numbers even without a final line end, and 1 for blank lines only.
    int line;
};

// Every fault is found, named with its line, and leaves the caller's words untouched.
TEST(ParaFileFormat, ContentThatIsNoParameterFileIsRefusedWithItsFirstBadLine) {
    std::string noFinalEnd246 = numbers(246);
    noFinalEnd246.resize(noFinalEnd246.size() - 2);
    // The sign alone decides Negative, so -0 is refused like -1. The content with a zero byte is
    // split into two literals because \02 would be one octal escape, and its length 3 is given
    // because the string would otherwise end at the zero.
    const BadCase cases[] = {
        {"246 numbers", numbers(246), ParaFileFault::TooFew, 247},
        {"246 numbers, LF only", numbers(246, "\n"), ParaFileFault::TooFew, 247},
        {"246 numbers, no final line end", noFinalEnd246, ParaFileFault::TooFew, 247},
        {"248 numbers", numbers(248), ParaFileFault::TooMany, 248},
        {"text after the 247th number", numbers(247) + "end\r\n", ParaFileFault::TooMany, 248},
        {"two numbers on the last line", numbers(246) + "247 248\r\n", ParaFileFault::TooMany, 247},
        {"empty file", "", ParaFileFault::TooFew, 1},
        {"only blank lines", "\r\n\r\n\r\n", ParaFileFault::TooFew, 1},
        {"text in a number's place", withLine(100, "abc"), ParaFileFault::NotANumber, 100},
        {"digits then text", withLine(12, "12a"), ParaFileFault::NotANumber, 12},
        {"a decimal point", withLine(3, "1.5"), ParaFileFault::NotANumber, 3},
        {"a plus sign", withLine(4, "+5"), ParaFileFault::NotANumber, 4},
        {"a lone minus sign", withLine(5, "-"), ParaFileFault::NotANumber, 5},
        {"65536", withLine(7, "65536"), ParaFileFault::TooLarge, 7},
        {"65536 with leading zeros", withLine(8, "0000065536"), ParaFileFault::TooLarge, 8},
        {"a number beyond 32 bits", withLine(9, "99999999999999999999"), ParaFileFault::TooLarge,
         9},
        {"a negative number", withLine(6, "-1"), ParaFileFault::Negative, 6},
        {"minus zero", withLine(247, "-0"), ParaFileFault::Negative, 247},
        {"10 MB of digits", std::string(10u << 20, '7'), ParaFileFault::TooLarge, 1},
        {"binary", binary(), ParaFileFault::NotANumber, 1},
        {"a zero byte in a number",
         withLine(2, std::string("1\0"
                                 "2",
                                 3)),
         ParaFileFault::NotANumber, 2},
    };
    for (const BadCase& c : cases) {
        Words out;
        // No case holds 43981 (0xABCD) as a number, so a word stored before the fault was found
        // would show, as with 248 numbers, where 247 good ones come first.
        out.fill(0xABCD);
        const ParaFileResult r = parseExact(c.content, out);
        EXPECT_EQ(r.fault, c.fault) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        for (uint16_t w : out) ASSERT_EQ(w, 0xABCD) << c.name << ": words changed";
    }
}

// Lines are counted across the pieces the content arrives in, a CR LF split between two
// pieces included; the first fault ends the reading.
TEST(ParaFileFormat, ContentArrivingInPiecesReadsAsAWhole) {
    const Words w = pattern();
    const std::string good = formatted(w);
    // Pieces of 11 cut the first line between CR and LF and each following line one byte earlier;
    // 12 hands over whole lines; 4096 exceeds the 2964 bytes, so one call takes everything.
    for (size_t piece : {size_t(1), size_t(11), size_t(12), size_t(4096)}) {
        ParaFileParser p;
        for (size_t at = 0; at < good.size(); at += piece)
            ASSERT_TRUE(p.feed(good.data() + at, std::min(piece, good.size() - at)));
        Words out{};
        EXPECT_EQ(p.finish(out.data()).fault, ParaFileFault::None) << piece;
        EXPECT_EQ(out, w) << piece;
    }
    const std::string bad = withLine(200, "x");
    ParaFileParser p;
    bool stopped = false;
    for (size_t at = 0; at < bad.size() && !stopped; ++at) stopped = !p.feed(&bad[at], 1);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(p.feed("1\r\n", 3));
    Words out{};
    const ParaFileResult r = p.finish(out.data());
    EXPECT_EQ(r.fault, ParaFileFault::NotANumber);
    EXPECT_EQ(r.line, 200);
    EXPECT_EQ(r.count, 199);
}

}  // namespace
