// The settings file, the recent-server file and the identification text, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "link/ident_text.h"
#include "link/recent_servers.h"
#include "link/settings_file.h"

using namespace velmora;

namespace {

// Feeds the text to the reader as a file in memory. The stream's length is content.size(), without
// the added zero byte, so a zero inside the content is still passed on as data.
ComSettings readSettings(const std::string& content) {
    ComSettings s;
    std::string copy = content;  // fmemopen wants a writable buffer of at least one byte
    copy.push_back('\0');
    FILE* f = fmemopen(copy.data(), content.size() ? content.size() : 1, "r");
    // The stream for empty content is one byte long; taking that byte here leaves the reader at
    // the end of the file from its first read.
    if (content.empty()) fgetc(f);  // an empty file
    ReadComSettings(f, &s);
    fclose(f);
    return s;
}

// Each field gets a value other than its default, so a line that is skipped or swapped on the way
// out or back shows up.
TEST(ComSettingsFile, FiveLinesWrittenAndReadBack) {
    ComSettings s;
    s.protocol = 1;
    s.port = 12;
    s.baud = 4;
    std::snprintf(s.server, sizeof s.server, "%s", "192.168.0.77");
    std::snprintf(s.portText, sizeof s.portText, "%s", "10001");
    char buf[512] = {};
    FILE* f = fmemopen(buf, sizeof buf, "w");
    ASSERT_TRUE(WriteComSettings(f, s));
    // Written bytes may still sit in the stream's own buffer until fclose, so buf is compared only
    // afterwards.
    fclose(f);
    EXPECT_STREQ(buf, "1\n12\n4\n192.168.0.77\n10001\n");

    const ComSettings back = readSettings(buf);
    EXPECT_EQ(back.protocol, 1);
    EXPECT_EQ(back.port, 12);
    EXPECT_EQ(back.baud, 4);
    EXPECT_STREQ(back.server, "192.168.0.77");
    EXPECT_STREQ(back.portText, "10001");
}

// A serial device named by its path is a sixth line; the port number stays a number in
// line 2, so a reader of five lines reads such a file as it always did.
TEST(ComSettingsFile, TheDevicePathLineInItsSavedForms) {
    struct Read {
        const char* what;
        std::string content;
        int port;
        std::string device;
    };
    // 405 bytes in all, of which the reader is to keep the first 255.
    const std::string longPath = "/dev/" + std::string(400, 'p');
    const Read reads[] = {
        {"five lines, no path", "0\n3\n1\n\n\n", 3, ""},
        {"a path", "0\n1\n1\n\n\n/dev/pts/7\n", 1, "/dev/pts/7"},
        {"a by-id name, CRLF", "0\r\n2\r\n1\r\n\r\n\r\n/dev/serial/by-id/usb-FTDI-if00\r\n", 2,
         "/dev/serial/by-id/usb-FTDI-if00"},
        {"no line end", "0\n1\n1\n\n\n/dev/ttyX", 1, "/dev/ttyX"},
        {"empty sixth line", "0\n4\n1\n\n\n\n", 4, ""},
        {"more lines after it", "0\n1\n1\nh\n5021\n/dev/a\n/dev/b\n", 1, "/dev/a"},
        {"overlong, cut", "0\n1\n1\n\n\n" + longPath + "\n", 1, longPath.substr(0, 255)},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        const ComSettings s = readSettings(r.content);
        EXPECT_EQ(s.port, r.port);
        EXPECT_EQ(std::string(s.device), r.device);
    }

    struct Write {
        const char* device;
        const char* bytes;
    };
    // Only port and device are set, so the other lines show the defaults: protocol 0, baud index 1
    // and two empty texts. An empty device writes no sixth line, and a device text with a line
    // break is cut at the break.
    const Write writes[] = {
        {"", "0\n5\n1\n\n\n"},  // the older form, byte for byte
        {"/dev/pts/7", "0\n5\n1\n\n\n/dev/pts/7\n"},
        {"/dev/pts/7\nsecond", "0\n5\n1\n\n\n/dev/pts/7\n"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.device);
        ComSettings s;
        s.port = 5;
        std::snprintf(s.device, sizeof s.device, "%s", w.device);
        char buf[512] = {};
        FILE* f = fmemopen(buf, sizeof buf, "w");
        ASSERT_TRUE(WriteComSettings(f, s));
        fclose(f);
        EXPECT_STREQ(buf, w.bytes);
        // Read back: the same settings.
        const ComSettings back = readSettings(buf);
        EXPECT_EQ(back.port, 5);
        // The text with a line break comes back as its first line only; the others come back
        // unchanged.
        EXPECT_STREQ(back.device, std::strchr(w.device, '\n') ? "/dev/pts/7" : w.device);
    }
}

// Each text is cut at its first line break: "host\nsecond" is saved as "host" and "80\r\n" as
// "80". Otherwise "second" would take the place of the port text when the file is read.
TEST(ComSettingsFile, LineBreaksInTextsCannotAddLines) {
    ComSettings s;
    std::snprintf(s.server, sizeof s.server, "%s", "host\nsecond");
    std::snprintf(s.portText, sizeof s.portText, "%s", "80\r\n");
    char buf[512] = {};
    FILE* f = fmemopen(buf, sizeof buf, "w");
    ASSERT_TRUE(WriteComSettings(f, s));
    fclose(f);
    EXPECT_STREQ(buf, "0\n1\n1\nhost\n80\n");
}

// A missing line keeps the default, while a line without digits counts as 0 and is then
// range-checked. So baud is 1 when its line is absent but 0 for "z", as 0 is a valid index; port 0
// is out of range and becomes 1.
TEST(ComSettingsFile, BadContentFallsBackAndStaysInsideTheBuffers) {
    struct Case {
        const char* what;
        std::string content;
        int protocol, port, baud;
        std::string server, portText;
    };
    const std::string longServer(1000, 'a');
    // Baud 65536 would turn into the valid index 0 if it were narrowed to 16 bits before the range
    // check; the expected 1 rules that out. An overlong line is cut but used up whole, so the next
    // line is still read as its own field: 150 zeros before the "1" give protocol 0, and port 2
    // follows correctly. The binary case passes its length because it contains a zero byte.
    const Case cases[] = {
        {"good, Windows line ends", "1\r\n2\r\n3\r\nsrv\r\n4001\r\n", 1, 2, 3, "srv", "4001"},
        {"no last line end", "0\n5\n0\nsrv\n4001", 0, 5, 0, "srv", "4001"},
        {"three lines", "1\n2\n3\n", 1, 2, 3, "", ""},
        {"one line", "1", 1, 1, 1, "", ""},
        {"empty", "", 0, 1, 1, "", ""},
        {"text for numbers", "x\ny\nz\ns\np\n", 0, 1, 0, "s", "p"},
        {"leading digits count", " 1abc\n+3\n2.9\ns\np\n", 1, 3, 2, "s", "p"},
        {"protocol out of range", "2\n1\n1\ns\np\n", 0, 1, 1, "s", "p"},
        {"negative numbers", "-1\n-2\n-3\ns\np\n", 0, 1, 1, "s", "p"},
        {"port 0", "0\n0\n1\ns\np\n", 0, 1, 1, "s", "p"},
        {"port 256 is fine", "0\n256\n1\ns\np\n", 0, 256, 1, "s", "p"},
        {"baud index 5", "0\n1\n5\ns\np\n", 0, 1, 1, "s", "p"},
        {"huge numbers", "99999999999999999999\n4294967297\n65536\ns\np\n", 0, 1, 1, "s", "p"},
        {"overlong server", "1\n1\n1\n" + longServer + "\n502\n", 1, 1, 1,
         longServer.substr(0, 255), "502"},
        {"overlong port text", "1\n1\n1\ns\n" + std::string(100, '7') + "\nextra\n", 1, 1, 1, "s",
         std::string(31, '7')},
        {"overlong number line", std::string(150, '0') + "1\n2\n3\ns\np\n", 0, 2, 3, "s", "p"},
        {"binary", std::string("\x01\xff\n\0\n\x7f\n", 7), 0, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComSettings s = readSettings(c.content);
        EXPECT_EQ(s.protocol, c.protocol);
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.baud, c.baud);
        EXPECT_EQ(std::string(s.server), c.server);
        EXPECT_EQ(std::string(s.portText), c.portText);
        EXPECT_LE(std::strlen(s.server), 255u);
        EXPECT_LE(std::strlen(s.portText), 31u);
    }
}

// Blanks and a sign may come first, and conversion stops at the first other character: "0x10"
// gives 0. Values beyond 32 bits stop at the limits and do not wrap.
TEST(ComSettingsFile, DecimalConversion) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {{"5000", 5000},
                          {"abc", 0},
                          {"", 0},
                          {"  42x", 42},
                          {"-7", -7},
                          {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN},
                          {"0x10", 0},
                          {"+65535", 65535}};
    for (const Case& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

// A TCP port is 1 to 5 digits, of value 0..65535, with at most blanks around them: the
// decimal conversion's leading digits of a longer text are no port.
TEST(ComSettingsFile, TcpPortText) {
    struct Case {
        const char* text;
        bool ok;
        int32_t port;
    };
    // Length and value are separate limits: "000080" has six digits and is refused although its
    // value is 80, while "99999" has five digits but is too large.
    const Case cases[] = {
        {"52111", true, 52111},   {"0", true, 0},       {"65535", true, 65535},
        {"00080", true, 80},      {"65536", false, 0},  {"99999", false, 0},
        {"000080", false, 0},     {"", false, 0},       {"abc", false, 0},
        {"80x", false, 0},        {" 80", true, 80},    {"5021 ", true, 5021},
        {"  5021  ", true, 5021}, {"\t80\t", true, 80}, {" ", false, 0},
        {"8 0", false, 0},        {"+80", false, 0},    {"-1", false, 0},
        {"8\t0", false, 0},       {"0x50", false, 0},   {" 65536", false, 0},
        {"80 x", false, 0},
    };
    for (const Case& c : cases) {
        // No port can be -7, so finding it afterwards proves that a refused text leaves the output
        // untouched.
        int32_t port = -7;
        EXPECT_EQ(TcpPortOf(c.text, &port), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(port, c.ok ? c.port : -7) << '"' << c.text << '"';
    }
}

using Names = char[kServerListRead][kServerRecord + 1];

// Builds file content of 101 bytes per name: the name, zero bytes up to 100, and a line end. A
// name must not exceed 100 bytes, as the unsigned subtraction would wrap.
std::string records(std::initializer_list<std::string> names) {
    std::string f;
    for (const std::string& n : names) f += n + std::string(100 - n.size(), '\0') + "\n";
    return f;
}

// The size sets an upper limit of size / 101, rounded down. 1110 bytes give 10 records although
// the eleventh lacks only its line end, and "short lines" has 211 bytes, so 2 names, and its
// trailing zeros add no third.
TEST(RecentServersFile, RecordCountComesFromTheSize) {
    static Names names;
    struct Case {
        const char* what;
        std::string content;
        int count;
        const char* first;
        const char* last;
    };
    const std::string hundred(100, 'h');
    std::string ten, eleven;
    for (int i = 0; i < 11; ++i) {
        const std::string r = records({"s" + std::to_string(i)});
        if (i < 10) ten += r;
        eleven += r;
    }
    const Case cases[] = {
        {"1010 bytes: 10 records", ten, 10, "s0", "s9"},
        {"1111 bytes: 11 lines read", eleven, 11, "s0", "s10"},
        {"1110 bytes: 10 records", eleven.substr(0, 1110), 10, "s0", "s9"},
        {"100 bytes: no record", records({"a"}).substr(0, 100), 0, "", ""},
        {"record without line end", records({"a"}).substr(0, 100) + "x", 1, "a", "a"},
        {"record without zero byte", hundred + "\n", 1, hundred.c_str(), hundred.c_str()},
        {"short lines", "alpha\nbeta\n" + std::string(200, '\0'), 2, "alpha", "beta"},
        {"control bytes", records({"a\tb"}), 1, "a?b", "a?b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n =
            ParseRecentServers(c.content.data(), c.content.size(), names, kServerListRead);
        ASSERT_EQ(n, c.count);
        // The array is static and still holds the previous case's names, so nothing in it may be
        // checked when no record was read.
        if (n == 0) continue;
        EXPECT_STREQ(names[0], c.first);
        EXPECT_STREQ(names[n - 1], c.last);
    }
}

TEST(RecentServersFile, OverlongLinesAndHugeFilesStayInTheirBuffers) {
    static Names names;
    // One "line" of 5000 bytes without a line end, then a proper record.
    std::string f = std::string(5000, 'z') + "\n" + records({"after"});
    // The size of 5102 bytes would allow 50 records, but there are only two lines, so the count is
    // 2. The first name keeps 100 of its 5000 bytes and the rest is skipped up to the line end.
    int n = ParseRecentServers(f.data(), f.size(), names, kServerListRead);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(std::strlen(names[0]), 100u);
    EXPECT_STREQ(names[1], "after");
    // More records than anybody keeps: the reader stops at its maximum.
    std::string big;
    for (int i = 0; i < 300; ++i) big += records({"h" + std::to_string(i)});
    // The last argument caps the count: h0 to h6 fill seven entries and the other records are left
    // unread.
    n = ParseRecentServers(big.data(), big.size(), names, 7);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(names[6], "h6");
}

// Pushing s1 to s11 into a list of ten drops the oldest, s1, and leaves s11 first and s2 last.
TEST(RecentServersFile, PushMovesToTheTopAndKeepsTen) {
    static Names names;
    int n = 0;
    for (int i = 1; i <= 11; ++i)
        n = PushRecentServer(names, n, kServerListMax, ("s" + std::to_string(i)).c_str());
    ASSERT_EQ(n, 10);
    EXPECT_STREQ(names[0], "s11");
    EXPECT_STREQ(names[9], "s2");
    // s9 stands behind s11 and s10. Moving it up shifts those two down by one, and s8 and
    // everything below stay in place, so no name is doubled or lost.
    n = PushRecentServer(names, n, kServerListMax, "s9");  // third entry
    ASSERT_EQ(n, 10);
    const char* expected[] = {"s9", "s11", "s10", "s8", "s7"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(names[i], expected[i]);
    EXPECT_STREQ(names[9], "s2");
    // An empty name is not entered: the count and the first entry stay as they were.
    EXPECT_EQ(PushRecentServer(names, n, kServerListMax, ""), 10);
    EXPECT_STREQ(names[0], "s9");
}

TEST(RecentServersFile, RecordsAreHundredBytesAndALineEnd) {
    static Names names;
    std::snprintf(names[0], sizeof names[0], "%s", "10.0.0.1");
    // A name of the full 100 bytes leaves no room for a zero byte in its record; the terminator
    // exists only in the array, and the line end follows the name directly.
    std::memset(names[1], 'q', 100);
    names[1][100] = '\0';
    // Exactly two records with no terminator, which is why the strings below are built with an
    // explicit length of 101.
    char out[2 * 101];
    ASSERT_EQ(FormatRecentServers(names, 2, out), 202u);
    EXPECT_EQ(std::string(out, 101), std::string("10.0.0.1") + std::string(92, '\0') + "\n");
    EXPECT_EQ(std::string(out + 101, 101), std::string(100, 'q') + "\n");
}

TEST(IdentificationText, ShownUpToTheFirstZeroWithOddBytesMasked) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const std::string full(36, 'K');
    // The last case gives only 9 bytes, fewer than the 36 of a full identification, and has six of
    // them replaced by "?" while the blank stays. Cases with a zero inside the literal pass its
    // length, since the text would otherwise end there.
    const Case cases[] = {
        {"zero padded", std::string("SENSOR V1") + std::string(27, '\0'), "SENSOR V1"},
        {"all 36 bytes", full, full},
        {"more than 36 given", full + "EXTRA", full},
        {"empty", std::string(36, '\0'), ""},
        {"text after the zero", std::string("AB\0CD", 5) + std::string(31, 'x'), "AB"},
        {"control, DEL, high bytes", std::string("a\x01\x1f\x7f\x80\xff\n z"), "a?????? z"},
    };
    for (const Case& c : cases) {
        char out[kIdentBytes + 1];
        // Filled with a visible character so that a missing terminator shows as extra "#" in the
        // result; zeroed memory would hide it.
        std::memset(out, '#', sizeof out);
        FormatIdentification(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                             int(c.bytes.size()), out);
        EXPECT_EQ(std::string(out), c.text) << c.what;
    }
}

}  // namespace
