// Readers of the start-up colour file and the recent-server list, on good and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/ident_text.h"
#include "link/recent_servers.h"
#include "teach/table_attributes_file.h"

using namespace velmora;

namespace {

std::string colourLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "  16711680\r\n";
    return s;
}

TEST(TableAttributesFile, AcceptsOnly45LeadingNumbers) {
    struct Case {
        std::string content;
        bool ok;
    };
    const Case cases[] = {
        {colourLines(45), true},
        {colourLines(45) + "a\r\nb\r\n", true},
        {colourLines(44), false},
        {colourLines(44) + "x\r\n", false},
        {colourLines(44) + "99999999999999\r\n", false},      // out of range
        {colourLines(20) + "\r\n" + colourLines(24), false},  // empty line
        {"", false},
        {std::string(45, '\n'), false},
        {std::string("-1\n") + colourLines(44), true},
    };
    for (const Case& c : cases) {
        TableAttributes t;
        memset(&t, 0x5A, sizeof t);
        EXPECT_EQ(ParseTableAttributes(c.content.data(), c.content.size(), &t), c.ok) << c.content;
        if (!c.ok) {
            EXPECT_EQ(t.colors[0], 0x5A5A5A5A);  // untouched
        }
    }
}

TEST(TableAttributesFile, RowTexts) {
    std::string f = colourLines(45);
    f += std::string(120, 'a') + "\r\n";        // cut to 99
    f += std::string("tab\there\r\n");          // control character made harmless
    f += std::string("nul") + '\0' + "tail\n";  // a zero byte ends the text
    f += "\r\n";                                // empty
    f += "last without line end";
    TableAttributes t;
    ASSERT_TRUE(ParseTableAttributes(f.data(), f.size(), &t));
    EXPECT_EQ(std::string(t.texts[0]), std::string(99, 'a'));
    EXPECT_STREQ(t.texts[1], "tab here");
    EXPECT_STREQ(t.texts[2], "nul");
    EXPECT_STREQ(t.texts[3], "");
    EXPECT_STREQ(t.texts[4], "last without line end");
    EXPECT_STREQ(t.texts[30], "");  // missing lines are empty
    EXPECT_EQ(t.colors[44], 16711680);
}

std::string record(const std::string& name) {
    std::string r = name.substr(0, 100);
    r.append(100 - r.size(), '\0');
    return r + "\n";
}

TEST(RecentServersFile, RecordCountFollowsTheFileSize) {
    char names[kServerListRead][kServerRecord + 1];
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += record("host" + std::to_string(i));
    ASSERT_EQ(ten.size(), 1010u);
    EXPECT_EQ(ParseRecentServers(ten.data(), ten.size(), names, kServerListRead), 10);
    EXPECT_STREQ(names[9], "host9");

    // 1111 bytes: eleven lines are read.
    std::string eleven = ten + record("host10");
    ASSERT_EQ(eleven.size(), 1111u);
    EXPECT_EQ(ParseRecentServers(eleven.data(), eleven.size(), names, kServerListRead), 11);

    // 1009 bytes hold nine whole records only.
    EXPECT_EQ(ParseRecentServers(ten.data(), 1009, names, kServerListRead), 9);
}

TEST(RecentServersFile, OddRecordsStayInBounds) {
    char names[kServerListRead][kServerRecord + 1];
    // One record without line end and without a zero byte: its first 100 characters.
    std::string noEnd(101, 'n');
    EXPECT_EQ(ParseRecentServers(noEnd.data(), noEnd.size(), names, kServerListRead), 1);
    EXPECT_EQ(strlen(names[0]), 100u);
    // A 300-byte line counts as one record; what follows it in the size is not there.
    std::string longLine = std::string(300, 'L') + "\n";
    EXPECT_EQ(ParseRecentServers(longLine.data(), longLine.size(), names, kServerListRead), 1);
    // Binary bytes are shown harmlessly.
    std::string bin = record(std::string("\x01\x02host\x7f", 7));
    ASSERT_EQ(ParseRecentServers(bin.data(), bin.size(), names, kServerListRead), 1);
    EXPECT_STREQ(names[0], "??host?");
    // Never more names than the caller has room for.
    std::string many;
    for (int i = 0; i < 30; ++i) many += record("h");
    EXPECT_EQ(ParseRecentServers(many.data(), many.size(), names, 5), 5);
}

// The same outside line through every reader that shows outside bytes: control bytes and
// DEL never reach the screen; UTF-8 survives where people type the text.
TEST(OutsideText, EveryReaderFiltersControlBytesAndDelAlike) {
    const std::string line("a\tb\x7f\xc3\xa9\x1b!", 9);

    char names[kServerListRead][kServerRecord + 1];
    const std::string servers = record(line);
    ASSERT_EQ(ParseRecentServers(servers.data(), servers.size(), names, kServerListRead), 1);
    EXPECT_STREQ(names[0], "a?b?\xc3\xa9?!");

    const std::string attrs = colourLines(45) + line + "\r\n";
    TableAttributes t;
    ASSERT_TRUE(ParseTableAttributes(attrs.data(), attrs.size(), &t));
    EXPECT_STREQ(t.texts[0], "a b \xc3\xa9 !");

    char ident[kIdentBytes + 1];
    FormatIdentification(reinterpret_cast<const unsigned char*>(line.data()), int(line.size()),
                         ident);
    EXPECT_STREQ(ident, "a?b???\?!");  // \? keeps "??!" from reading as a trigraph
}

}  // namespace
