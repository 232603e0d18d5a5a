// Publish.cfg's lines: good files with what they set, broken ones with the line they name.
#include "app/publish_config.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;

namespace {

// One PublishConfig goes through all four parses without being reset, so each later block also
// checks that a successful parse replaces what the file before it had set.
TEST(PublishConfig, GoodFilesSetWhatTheySay) {
    PublishConfig c;
    std::string why;
    // The text mixes the forms a line may take: blanks around '=' or none, trailing blanks before
    // a CR LF, a comment, an empty line and a last line without a newline.
    ASSERT_TRUE(
        ParsePublishConfig("# the plant\n"
                           "  broker = 10.0.0.9:1884  \r\n"
                           "\n"
                           "topic=plant/line7/colour\n"
                           "qos = 1\n"
                           "queue = 500\n"
                           "user = line7\n"
                           "password_file = /etc/velmora/mqtt.pass\n"
                           "cafile = /etc/velmora/ca.crt\n"
                           "publish = on",
                           c, why))
        << why;
    EXPECT_TRUE(c.on);
    // Compared exactly, so blanks or a carriage return left over from the line's end would fail
    // here or at the port.
    EXPECT_EQ(c.host, "10.0.0.9");
    EXPECT_EQ(c.port, 1884);
    EXPECT_EQ(c.prefix, "plant/line7/colour");
    EXPECT_EQ(c.qos, 1);
    EXPECT_EQ(c.queueFrames, 500u);
    EXPECT_EQ(c.user, "line7");
    EXPECT_EQ(c.passwordFile, "/etc/velmora/mqtt.pass");
    EXPECT_EQ(c.cafile, "/etc/velmora/ca.crt");

    // The least: a broker; the rest as documented. A host alone takes the MQTT port, with
    // TLS its own.
    ASSERT_TRUE(ParsePublishConfig("broker = plant-broker\n", c, why)) << why;
    // No publish line is given, yet the result is on: naming a broker is enough.
    EXPECT_TRUE(c.on);
    EXPECT_EQ(c.host, "plant-broker");
    // c still held 1884 from the first file, as it held a prefix, qos 1 and a queue of 500; a key
    // left out falls back to its default, not to the earlier value.
    EXPECT_EQ(c.port, 1883);
    EXPECT_EQ(c.prefix, "");
    EXPECT_EQ(c.qos, 0);
    EXPECT_EQ(c.queueFrames, 100000u);
    EXPECT_EQ(c.user, "");
    ASSERT_TRUE(ParsePublishConfig("broker = plant-broker\ncafile = ca.crt\n", c, why)) << why;
    EXPECT_EQ(c.port, 8883);

    // Off needs nothing else, and an empty file (or only comments) still asks for a broker.
    ASSERT_TRUE(ParsePublishConfig("publish = off\n", c, why)) << why;
    // The parse before left this true, so false can only come from the publish line.
    EXPECT_FALSE(c.on);
}

TEST(PublishConfig, BrokenFilesNameTheirLineAndLeaveTheSettingsAlone) {
    struct Case {
        const char* content;
        // The whole message, compared exactly: a rewording in the parser has to be made here too.
        const char* why;
    };
    // Faults of a single line carry its number, counted from 1; a missing broker, a bad broker
    // address and a lone user or password_file are reported without one. The numeric cases sit
    // just outside the limits: ports 0 and 65536, queues 0 and 10000001.
    const Case cases[] = {
        {"", "no broker (broker = HOST:PORT)"},
        {"# nothing\n\n", "no broker (broker = HOST:PORT)"},
        {"broker 10.0.0.9\n", "line 1: no '=' (write key = value)"},
        {"broker = 10.0.0.9\nbroker = 10.0.0.8\n", "line 2: broker is set twice"},
        {"broker = 10.0.0.9\nport = 1883\n", "line 2: unknown key 'port'"},
        {"broker =\n", "line 1: broker: give HOST:PORT"},
        {"broker = :1883\n", "broker :1883: give the broker as HOST:PORT"},
        {"broker = 10.0.0.9:0\n", "broker 10.0.0.9:0: the port must be a number from 1 to 65535"},
        {"broker = 10.0.0.9:65536\n",
         "broker 10.0.0.9:65536: the port must be a number from 1 to 65535"},
        {"publish = yes\nbroker = b\n", "line 1: publish yes: use on or off"},
        {"broker = b\nqos = 2\n", "line 2: qos 2: use 0 or 1"},
        {"broker = b\nqos = 01\n", "line 2: qos 01: use 0 or 1"},
        {"broker = b\nqueue = 0\n", "line 2: queue 0: give a number of frames from 1 to 10000000"},
        {"broker = b\nqueue = 10000001\n",
         "line 2: queue 10000001: give a number of frames from 1 to 10000000"},
        {"broker = b\nqueue = -5\n",
         "line 2: queue -5: give a number of frames from 1 to 10000000"},
        {"broker = b\nqueue = 1e3\n",
         "line 2: queue 1e3: give a number of frames from 1 to 10000000"},
        {"broker = b\ntopic = velmora/#\n",
         "line 2: topic velmora/#: a topic prefix without '+' and '#' that neither starts nor ends "
         "with '/'"},
        {"broker = b\ntopic = /velmora\n",
         "line 2: topic /velmora: a topic prefix without '+' and '#' that neither starts nor ends "
         "with '/'"},
        {"broker = b\ntopic = a/+/b\n",
         "line 2: topic a/+/b: a topic prefix without '+' and '#' that neither starts nor ends "
         "with '/'"},
        {"broker = b\nuser = line7\n", "user and password_file go together"},
        {"broker = b\npassword_file = p\n", "user and password_file go together"},
        {"broker = b\ncafile =\n", "line 2: cafile: empty"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, with a marker host that no case's content contains.
        PublishConfig kept;
        kept.host = "kept";
        std::string why;
        EXPECT_FALSE(ParsePublishConfig(c.content, kept, why)) << c.content;
        EXPECT_EQ(why, c.why) << c.content;
        // In cases such as "broker = b" followed by "qos = 2" a valid broker comes before the
        // fault, so this fails if settings are stored line by line.
        EXPECT_EQ(kept.host, "kept") << c.content;
        // A new PublishConfig is off, and a refused file must not turn it on.
        EXPECT_FALSE(kept.on) << c.content;
    }
}

}  // namespace
