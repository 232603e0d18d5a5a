// The window publishing to a real mosquitto while the operator works: the real panels on the
// offscreen platform, the simulator program as the sensor, both children of the test. What
// the plant receives is compared with the simulator's own records (its request log, its
// parameter words), never with the program's output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <memory>

#include "../e2e/e2e_fixture.h"
#include "app/publish_window.h"
#include "common/globals.h"
#include "frame_json.h"
#include "link/connect.h"
#include "link/state.h"
#include "subscriber.h"
#include "support/broker_process.h"
#include "support/closed_port.h"
#include "support/wait_until.h"

using namespace velmora;
using planttest::Message;
using planttest::Subscriber;

namespace {

constexpr const char* kSensorId = "LINE 7 COLOUR SENSOR";
constexpr const char* kPrefix = "velmora/LINE-7-COLOUR-SENSOR";  // the default one

std::string topic(const char* leaf) { return std::string(kPrefix) + "/" + leaf; }

// A payload that is not a JSON object gives an empty object, so a bad message fails the
// comparisons on its values instead of stopping the test here.
QJsonObject json(const std::string& payload) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(payload)).object();
}

// The parameter words of a parameters payload, in the block's order.
test::SimWords parameterWords(const std::string& payload) {
    // The raw text is scanned because QJsonObject sorts its keys, which would lose the block's
    // order. An entry such as "paraIntlim":117 yields 117; the "parameters" key also begins with
    // para but is followed by an object, not digits, and so does not match.
    static const QRegularExpression entry("\"(para[^\"]+)\":(\\d+)");
    test::SimWords values;
    for (auto it = entry.globalMatch(QString::fromStdString(payload)); it.hasNext();)
        values.push_back(it.next().captured(2).toLong());
    return values;
}

// Puts a broker and a subscriber beside the simulator of SimFlow. A test starts the broker first,
// because its port has to be in Publish.cfg before startProgram, and because the subscriber must
// be listening before the first message for the counts in seen() to be complete.
class WindowPublish : public e2e::SimFlow {
protected:
    void SetUp() override {
        SimFlow::SetUp();
        startSim({"--id", kSensorId});
    }
    // The order matters: the publisher ends while its broker still runs, the subscriber goes next
    // so that it does not try to reconnect, and only then is the broker stopped. An empty string
    // from stop() is the good result. A test may already have stopped publishing itself, so that
    // call can be the second one.
    void TearDown() override {
        StopPlantPublishing();
        sub.reset();
        if (broker) {
            EXPECT_EQ(broker->stop(), "") << broker->log();
        }
        SimFlow::TearDown();
    }
    // A broker of the test's own; when it lets anyone in, a subscriber to the sensor's topics.
    void startBroker(bool anonymous = true) {
        const QString d = file("broker");
        QDir().mkpath(d);
        // With max_queued_messages 0 mosquitto sets no limit on the messages queued for a client,
        // so a burst of frames is not cut short when the subscriber is slow and the frame counts
        // can be compared exactly.
        broker = std::make_unique<test::BrokerProcess>(
            d.toStdString(), anonymous ? "allow_anonymous true\nmax_queued_messages 0\n"
                                       : "allow_anonymous false\n");
        ASSERT_TRUE(broker->start()) << broker->log();
        // Without anonymous access sub stays null, so seen() must not be used in such a test.
        if (!anonymous) return;
        sub = std::make_unique<Subscriber>(broker->port(), std::string(kPrefix) + "/#");
        ASSERT_TRUE(sub->waitSubscribed(10000));
    }
    QString indicator() {
        // The label is found by its object name. If it is missing, the text returned equals none
        // of the expected ones and shows up in the failure message.
        auto* label = ui::panelWidget(mainpanel)->findChild<QLabel*>("plantIndicator");
        return label ? label->text() : QString("no indicator");
    }
    bool indicatorShows(const QString& text, int ms = 10000) {
        return test::waitUntil([&] { return indicator() == text; }, ms);
    }
    // Waits until the subscriber has `n` messages on `leaf`.
    bool seen(const char* leaf, size_t n, int ms = 10000) {
        const std::string t = topic(leaf);
        // Counts in the vector handed over, since the subscriber's lock is held during the call.
        // Messages on other leaves are passed over, and more than n is enough.
        return sub->waitFor(
            [&](const std::vector<Message>& all) {
                size_t k = 0;
                for (const Message& m : all) k += m.topic == t;
                return k >= n;
            },
            ms);
    }

    std::unique_ptr<test::BrokerProcess> broker;
    std::unique_ptr<Subscriber> sub;
};

TEST_F(WindowPublish, GoPublishesEveryFrameTheSimulatorMeasuredWithIdentityAndParameters) {
    startBroker();
    writeFile("Publish.cfg", QByteArray("# the test's broker\nbroker = 127.0.0.1:") +
                                 QByteArray::number(broker->port()) + "\nqos = 1\n");
    startProgram();
    ASSERT_TRUE(indicatorShows("MQTT: connected")) << indicator().toStdString();

    // At the connection: who the sensor is and the set it holds in RAM.
    ASSERT_TRUE(seen("identity", 1));
    ASSERT_TRUE(seen("parameters", 1));
    const QJsonObject identity = json(sub->payloads(topic("identity"))[0]);
    EXPECT_EQ(identity.value("identification").toString(), kSensorId);
    EXPECT_EQ(identity.value("program").toString(), "velmora 3.2");
    const std::string params = sub->payloads(topic("parameters"))[0];
    EXPECT_EQ(json(params).value("target").toString(), "RAM");
    EXPECT_EQ(parameterWords(params), simWords("ram"));
    const std::vector<std::string> status = sub->payloads(topic("status"));
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(json(status.back()).value("state").toString(), "online");
    EXPECT_EQ(json(status.back()).value("link").toString(),
              QString("tcp 127.0.0.1:%1").arg(sim->tcpPort()));

    // Remembers where the request log stands, so that only the data frames measured after this
    // point are compared with the published ones.
    const size_t logBefore = exchangeCount();
    whileLive(MAINP_GO, {measurementsPass(40)});
    const std::vector<test::SimWords> measured = test::dataFrames(exchanges(), logBefore);
    ASSERT_GE(measured.size(), 40u);
    // GO may measure more than the 40 frames asked for, so the wait is for as many as the
    // simulator logged, not for 40.
    ASSERT_TRUE(seen("frame", measured.size())) << sub->payloads(topic("frame")).size();

    // The end of the program: "offline", and nothing more.
    StopPlantPublishing();
    // The offline status has to be the last message of all, behind every frame. Once it is there
    // the list of frames is complete, and the exact size comparison below cannot be upset by a
    // late arrival.
    ASSERT_TRUE(sub->waitFor(
        [](const std::vector<Message>& all) {
            return !all.empty() && all.back().topic == topic("status") &&
                   json(all.back().payload).value("state") == "offline";
        },
        10000));
    EXPECT_EQ(indicator(), "MQTT: off");

    const std::vector<std::string> frames = sub->payloads(topic("frame"));
    ASSERT_EQ(frames.size(), measured.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i]);
        const QJsonObject f = json(frames[i]);
        const test::SimWords& w = measured[i];
        // Numbering starts at 1 and has no gaps: frames[0] carries seq 1 and belongs to
        // measured[0].
        EXPECT_EQ(f.value("seq").toInteger(), qint64(i + 1));
        test::ExpectFrameIsTheSimulators(f, w);
    }
    EXPECT_TRUE(popups->popups.empty());
}

TEST_F(WindowPublish, SendAndGetChangeTheRetainedParameters) {
    startBroker();
    writeFile("Publish.cfg",
              QByteArray("broker = 127.0.0.1:") + QByteArray::number(broker->port()) + "\n");
    startProgram();
    ASSERT_TRUE(seen("parameters", 1));
    // Word 5 of the block is paraIntlim. Typing a value 17 above the present one makes sure that
    // the set really changes, so an old set published again would be noticed.
    const int intlim = int(simWords("ram", 5, 1)[0]);

    test::click(MAINP_TAB_PARA1);
    test::typeNumber(PARAP1_INTLIM, intlim + 17);
    test::click(MAINP_SEND);
    ASSERT_EQ(comecho, 1);
    // The counts add up over the test: the connection published the first set, at index 0, SEND
    // makes it two and the GET further down three. Each step therefore reads the index one below
    // its count.
    ASSERT_TRUE(seen("parameters", 2));
    const test::SimWords sensor = simWords("ram");
    ASSERT_EQ(sensor[5], intlim + 17);  // the sensor took it
    const std::string sent = sub->payloads(topic("parameters"))[1];
    EXPECT_EQ(json(sent).value("target").toString(), "RAM");
    EXPECT_EQ(json(sent).value("parameters").toObject().value("paraIntlim").toInteger(),
              intlim + 17);
    EXPECT_EQ(parameterWords(sent), sensor);

    // A plant system that subscribes later gets the new set, retained.
    Subscriber late(broker->port(), topic("parameters"));
    ASSERT_TRUE(late.waitSubscribed(10000));
    ASSERT_TRUE(late.waitFor([](const std::vector<Message>& all) { return !all.empty(); }, 10000));
    EXPECT_TRUE(late.messages()[0].retained);
    EXPECT_EQ(parameterWords(late.messages()[0].payload), sensor);

    // GET from the EEPROM names its target; its set is the simulator's EEPROM.
    test::click(MAINP_EEPROM);
    test::click(MAINP_GET);
    ASSERT_EQ(comecho, 1);
    ASSERT_TRUE(seen("parameters", 3));
    const std::string got = sub->payloads(topic("parameters"))[2];
    EXPECT_EQ(json(got).value("target").toString(), "EEPROM");
    EXPECT_EQ(parameterWords(got), simWords("eeprom"));
    EXPECT_TRUE(popups->popups.empty());
}

TEST_F(WindowPublish, UnreachableBrokerLeavesGoTheTransfersAndThePopupsAlone) {
    test::ClosedPort closed;
    ASSERT_TRUE(closed.ok());
    // Sixty frames are measured below against a queue of 10, so GO has to carry on long after the
    // queue could be full.
    writeFile("Publish.cfg", QByteArray("broker = 127.0.0.1:") + QByteArray::number(closed.port()) +
                                 "\nqos = 1\nqueue = 10\n");
    startProgram();
    EXPECT_EQ(indicator(), "MQTT: trying");
    const size_t logBefore = exchangeCount();
    whileLive(MAINP_GO, {measurementsPass(60)});
    EXPECT_GE(test::dataFrames(exchanges(), logBefore).size(), 60u);
    test::click(MAINP_SEND);
    EXPECT_EQ(comecho, 1);
    test::click(MAINP_GET);
    EXPECT_EQ(comecho, 1);
    // Still trying after GO, SEND and GET: a port where nobody listens must not be shown as a
    // refusal, nor the attempts given up.
    EXPECT_EQ(indicator(), "MQTT: trying");
    EXPECT_TRUE(popups->popups.empty());
}

TEST_F(WindowPublish, BrokerRefusingTheLoginShowsRefusedAndGoWorks) {
    // This broker demands a login and the settings name no user, so the connection reaches it and
    // is turned down.
    startBroker(false);
    writeFile("Publish.cfg",
              QByteArray("broker = 127.0.0.1:") + QByteArray::number(broker->port()) + "\n");
    startProgram();
    // Waiting for the refusal first means that the measurement below runs entirely after it.
    ASSERT_TRUE(indicatorShows("MQTT: refused")) << indicator().toStdString();
    const size_t logBefore = exchangeCount();
    whileLive(MAINP_GO, {measurementsPass(30)});
    EXPECT_GE(test::dataFrames(exchanges(), logBefore).size(), 30u);
    EXPECT_EQ(indicator(), "MQTT: refused");
    EXPECT_TRUE(popups->popups.empty());
}

TEST_F(WindowPublish, UnusableSettingsAreOneMessageAndGoWorks) {
    struct Case {
        const char* name;
        QByteArray content;
        QFile::Permissions passwordMode;
        QByteArray said;
    };
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QByteArray passwordFile = file("mqtt.pass").toUtf8();
    const Case cases[] = {
        {"bad qos", "broker = 127.0.0.1:1\nqos = 2\n", ownerOnly,
         "it cannot be used: line 2: qos 2: use 0 or 1."},
        {"unknown key", "broker = 127.0.0.1:1\npasword_file = x\n", ownerOnly,
         "it cannot be used: line 2: unknown key 'pasword_file'."},
        {"password file others may read",
         "broker = 127.0.0.1:1\nuser = line7\npassword_file = " + passwordFile + "\n",
         ownerOnly | QFile::ReadGroup | QFile::ReadOther,
         "its password_file " + passwordFile + ": others than its owner may read or change it"},
        {"CA file not there", "broker = 127.0.0.1:1\ncafile = " + file("none.crt").toUtf8() + "\n",
         ownerOnly, "its cafile " + file("none.crt").toUtf8() + ": No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("mqtt.pass", "secret-word\n");
        // Set anew in every case, or the mode 0644 of the third one would carry over to the fourth
        // and add a second defect.
        ASSERT_TRUE(QFile::setPermissions(file("mqtt.pass"), c.passwordMode));
        writeFile("Publish.cfg", c.content);
        // The list keeps growing across cases; emptied here, a size of exactly 1 means one message
        // for this start.
        popups->popups.clear();
        startProgram();
        ASSERT_EQ(popups->popups.size(), 1u);
        const QString text = popups->popups[0].text;
        EXPECT_EQ(popups->popups[0].title, "ATTENTION!");
        EXPECT_TRUE(text.contains(file("Publish.cfg"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
        EXPECT_TRUE(text.contains("Nothing is published to the plant's broker."))
            << text.toStdString();
        // The message may name the password file but must not quote what is in it.
        EXPECT_FALSE(text.contains("secret-word"));
        EXPECT_EQ(indicator(), "MQTT: off");
        const size_t logBefore = exchangeCount();
        whileLive(MAINP_GO, {measurementsPass(10)});
        EXPECT_GE(test::dataFrames(exchanges(), logBefore).size(), 10u);
        // Still the one from the start: measuring must not bring the message up again.
        EXPECT_EQ(popups->popups.size(), 1u);
        // Ends this case's publishing and sensor link, so that the next startProgram begins afresh
        // with the next Publish.cfg.
        StopPlantPublishing();
        CloseTcpConversation();
    }
}

}  // namespace
