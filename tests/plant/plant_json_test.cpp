// The plant's pure code: the frame's JSON, the time stamp, the options a publisher checks
// before it starts, and the queue that drops its oldest frame.
#include "plant/plant_json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "params/param_names.h"
#include "plant/broker_options.h"
#include "plant/frame_queue.h"

namespace {

using plant::PlantFrame;

// The nine values stand in the order red, green, blue, x, y, int, color, deltaC, temp, followed by
// group and trigger. Swapping two of them would put a value under the wrong key, which the full
// text comparison catches.
TEST(PlantJson, AFrameIsItsRecordValuesByTheirKeys) {
    const PlantFrame f{7, 1798761599999, {2699, 2582, 2792, 1369, 1309, 2691, 255, -1, 31}, 255, 1};
    char out[plant::kFrameJsonMax];
    const size_t n = plant::FormatFrameJson(f, out, sizeof out);
    EXPECT_EQ(std::string(out, n),
              "{\"seq\":7,\"time\":\"2026-12-31T23:59:59.999Z\",\"red\":2699,\"green\":2582,"
              "\"blue\":2792,\"x\":1369,\"y\":1309,\"int\":2691,\"color\":255,\"deltaC\":-1,"
              "\"temp\":31,\"group\":255,\"trigger\":1}");
    // The largest values fit the buffer; a buffer too small gives nothing.
    const PlantFrame big{18446744073709551615ull,
                         253402300799999,
                         {65535, 65535, 65535, 65535, 65535, 65535, 65535, -32768, 65535},
                         65535,
                         65535};
    // The sequence number is the largest 64-bit value, the time is the last millisecond of year
    // 9999, and deltaC is -32768, the longest a signed 16-bit value prints.
    EXPECT_GT(plant::FormatFrameJson(big, out, sizeof out), 0u);
    // Sixty bytes cannot hold this frame. The result is 0 and not a shortened length, so a caller
    // can tell that there is no complete JSON to send.
    EXPECT_EQ(plant::FormatFrameJson(f, out, 60), 0u);
}

// The case of -1 ms needs rounding down, not towards zero: it is second -1 plus 999 ms, which
// gives 23:59:59.999 of the day before. The case in 2000 falls on a leap day that exists because
// the year divides by 400.
TEST(PlantJson, TimesAreUtcWithMilliseconds) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1798761600000, "2027-01-01T00:00:00.000Z"},
        {951782400123, "2000-02-29T00:00:00.123Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) {
        char t[32];
        EXPECT_EQ(std::string(t, plant::FormatIsoTime(c.ms, t, sizeof t)), c.text);
    }
}

TEST(PlantJson, TextsAreEscaped) {
    EXPECT_EQ(plant::JsonString("LINE \"7\" \\ A\tB"), "\"LINE \\\"7\\\" \\\\ A\\u0009B\"");
    EXPECT_EQ(
        plant::StatusJson(false, "velmora-cli 3.2", "serial /dev/ttyUSB0 at 19200 baud", 12, 0),
        "{\"state\":\"offline\",\"program\":\"velmora-cli 3.2\",\"link\":\"serial "
        "/dev/ttyUSB0 at 19200 baud\",\"dropped\":12,\"time\":\"1970-01-01T00:00:00.000Z\"}");
}

TEST(PlantJson, ParametersByTheirVariables) {
    uint16_t words[247];
    // Each value is 1000 plus its word index, so a number in the text tells which word it came
    // from. 1035 is word 35, the sixth of teach row 0, and appears as paraGroupBuf[0]; word 36
    // appears as paraHoldBuf[0].
    for (int i = 0; i < 247; ++i) words[i] = uint16_t(1000 + i);
    const std::string p = plant::ParametersJson(words, 247, "EEPROM", 0);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(p.rfind("{\"time\":\"1970-01-01T00:00:00.000Z\",\"target\":\"EEPROM\",\"parameters\":"
                      "{\"paraPower1\":1000,\"paraPower2\":1001,",
                      0),
              0u);
    EXPECT_NE(p.find(",\"paraTeachTable[0][0]\":1030,\"paraTeachTable[0][1]\":1031,"),
              std::string::npos);
    EXPECT_NE(p.find(",\"paraGroupBuf[0]\":1035,\"paraHoldBuf[0]\":1036,"), std::string::npos);
    EXPECT_NE(p.find(",\"paraHoldBuf[30]\":1246}}"), std::string::npos);
    // The last "}}" must be the final two characters, so nothing follows the parameters.
    EXPECT_EQ(p.size() - 2, p.rfind("}}"));
}

// Without a port the default depends on TLS: 1883 without it, 8883 with it. An IPv6 host needs
// brackets, which are removed from the result, and they keep its own colons apart from the one
// before the port. Ports 0 and 65536 lie just outside the accepted range.
TEST(BrokerOptions, Addresses) {
    const struct {
        const char* text;
        bool tls;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"10.0.0.9:1884", false, true, "10.0.0.9", 1884},
        {"broker.plant", false, true, "broker.plant", 1883},
        {"broker.plant", true, true, "broker.plant", 8883},
        {"[fd00::9]:1885", false, true, "fd00::9", 1885},
        {"[fd00::9]", true, true, "fd00::9", 8883},
        {":1883", false, false, "", 0},
        {"host:0", false, false, "", 0},
        {"host:65536", false, false, "", 0},
        {"host:18x3", false, false, "", 0},
        {"[fd00::9", false, false, "", 0},
        {"", false, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host, why;
        int port = 0;
        EXPECT_EQ(plant::ParseBrokerAddress(c.text, c.tls, host, port, why), c.ok);
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(BrokerOptions, ThePasswordFileIsTheOwnersAlone) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/plant-password-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/pw";
    const struct {
        const char* what;
        const char* bytes;  // nullptr: a folder at the path
        mode_t mode;
        bool ok;
        // A password must match in full, so the line end and the second line must be gone. A
        // reason need only contain this text.
        const char* result;  // the password, or the reason
    } cases[] = {
        {"owner only", "s3cret\r\nsecond line\n", 0600, true, "s3cret"},
        {"read only, no line end", "s3cret", 0400, true, "s3cret"},
        {"group may read", "s3cret\n", 0640, false,
         ": others than its owner may read or change it (mode 0640); a password file must be the "
         "owner's alone: chmod 600 "},
        {"others may write", "s3cret\n", 0602, false, "(mode 0602)"},
        {"empty first line", "\ns3cret\n", 0600, false, ": no password on its first line"},
        {"a folder", nullptr, 0700, false, ": not a regular file, so no password file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes != nullptr) {
            FILE* f = std::fopen(file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.bytes, f);
            std::fclose(f);
        } else {
            ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
        }
        // Set after the content is written, since the umask limits the mode at creation and a 0400
        // file could not be opened for writing by an ordinary owner.
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        std::string password, why;
        EXPECT_EQ(plant::ReadPasswordFile(file, password, why), c.ok);
        if (c.ok) {
            EXPECT_EQ(password, c.result);
        } else {
            EXPECT_NE(why.find(c.result), std::string::npos) << why;
            // The reason may be shown or logged, so it must not contain the password, even when
            // the file was refused for its mode.
            EXPECT_EQ(why.find("s3cret"), std::string::npos);
        }
        // Removes the entry so that the next case creates its own with a fresh mode; the folder
        // needs rmdir.
        if (c.bytes != nullptr)
            unlink(file.c_str());
        else
            rmdir(file.c_str());
    }
    std::string password, why;
    // The loop has removed the last entry, so the path now names nothing and the reason carries
    // the system's error text.
    EXPECT_FALSE(plant::ReadPasswordFile(file, password, why));
    EXPECT_EQ(why, file + ": No such file or directory");
    rmdir(dir);
}

// Each run of other characters becomes one hyphen, and runs at either end vanish: in "  a/b+#c  "
// the "+#" gives a single hyphen. Letters, digits, dots, underscores and hyphens stay. When
// nothing is left the name is "sensor", so it is never empty.
TEST(BrokerOptions, TopicNames) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"LINE 7 COLOUR SENSOR", "LINE-7-COLOUR-SENSOR"},
        {"  a/b+#c  ", "a-b-c"},
        {"cell_3.left-side", "cell_3.left-side"},
        {"???", "sensor"},
        {"", "sensor"},
    };
    for (const auto& c : cases) EXPECT_EQ(plant::TopicName(c.text), c.name) << c.text;
}

TEST(FrameQueue, FullItDropsTheOldest) {
    plant::FrameQueue q(3);
    PlantFrame f{};
    for (uint64_t seq = 1; seq <= 5; ++seq) {
        f.seq = seq;
        // push returns true when it had to drop a frame: with room for 3, frame 4 pushes out 1 and
        // frame 5 pushes out 2, which leaves 3, 4 and 5.
        EXPECT_EQ(q.push(f), seq > 3) << seq;
    }
    ASSERT_EQ(q.size(), 3u);
    for (uint64_t seq = 3; seq <= 5; ++seq) {
        EXPECT_EQ(q.front().seq, seq);
        q.pop();
    }
    EXPECT_TRUE(q.empty());
}

}  // namespace
