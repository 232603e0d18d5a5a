// velmora-cli publish against the simulator program and a real mosquitto: what the plant
// receives is what the sensor measured and holds, through a broker restart, a full queue,
// a lost sensor link, refused logins and certificates, and a publisher killed outright.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <set>

#include "frame_json.h"
#include "plant_fixture.h"
#include "support/closed_port.h"
#include "support/sim_records.h"

using namespace planttest;

namespace {

// The last line of publish, "publish: N frames to broker ..., D dropped": N and D.
struct Summary {
    long long frames = -1, dropped = -1;
};
Summary summaryOf(const QString& err) {
    static const QRegularExpression re("publish: (\\d+) frames to .*, (\\d+) dropped\\n");
    const QRegularExpressionMatch m = re.match(err);
    if (!m.hasMatch()) return {};
    return {m.captured(1).toLongLong(), m.captured(2).toLongLong()};
}

// Waits until the simulator has measured `n` more frames than `from`, at most `ms`, asking
// whenever the publisher says something and at least every 100 ms.
bool waitForTicks(test::SimProcess& sim, PublishChild& pub, long long n, int ms) {
    const long long from = sim.ticks();
    QDeadlineTimer deadline(ms);
    while (sim.ticks() < from + n) {
        if (deadline.hasExpired()) return false;
        pub.process().waitForReadyRead(100);
        pub.err();
    }
    return true;
}

TEST_F(Plant, EveryFrameIdentityAndParametersAreTheSimulatorsOwn) {
    startBroker(std::string(kAnonymous) + "log_type all\n");  // every packet in its log
    Subscriber sub(broker->port(), std::string(kPrefix) + "/#");
    ASSERT_TRUE(sub.waitSubscribed(10000));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    PublishChild pub(brokerArgs() + QStringList{"--count", "40"} + tcpArgs());
    ASSERT_EQ(pub.finish(60000), 0) << pub.err().toStdString();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const QString broker1 = QString("broker 127.0.0.1:%1").arg(broker->port());
    EXPECT_EQ(pub.err().toStdString(),
              QString("velmora-cli: connected to %1\nvelmora-cli: publish: 40 frames to %1 on "
                      "%2/frame, 0 dropped\n")
                  .arg(broker1, kPrefix)
                  .toStdString());
    ASSERT_TRUE(sub.waitFor(endsOffline, 10000));

    const std::vector<test::SimWords> sent =
        test::dataFrames(test::readRequestLog(requestLog()), 0);
    const std::vector<std::string> frames = sub.payloads(topic("frame"));
    ASSERT_EQ(sent.size(), 40u);
    ASSERT_EQ(frames.size(), 40u);
    static const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$");
    const QStringList keys{"blue", "color", "deltaC", "green",   "group", "int", "red",
                           "seq",  "temp",  "time",   "trigger", "x",     "y"};
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i]);
        const QJsonObject f = json(frames[i]);
        const test::SimWords& w = sent[i];
        EXPECT_EQ(f.keys(), keys);
        EXPECT_EQ(f.value("seq").toInteger(), qint64(i + 1));
        test::ExpectFrameIsTheSimulators(f, w);
        const QString time = f.value("time").toString();
        EXPECT_TRUE(iso.match(time).hasMatch());
        const qint64 ms = QDateTime::fromString(time, Qt::ISODateWithMs).toMSecsSinceEpoch();
        EXPECT_GE(ms, before);
        EXPECT_LE(ms, after);
    }

    const std::vector<std::string> identity = sub.payloads(topic("identity"));
    ASSERT_EQ(identity.size(), 1u);
    EXPECT_EQ(json(identity[0]).value("identification").toString(), kSensorId);
    EXPECT_EQ(json(identity[0]).value("program").toString(), "velmora-cli 3.2");

    // The parameters in the block's order, by the names verify gives them.
    const std::vector<std::string> params = sub.payloads(topic("parameters"));
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(json(params[0]).value("target").toString(), "RAM");
    static const QRegularExpression entry("\"(para[^\"]+)\":(\\d+)");
    QStringList names;
    test::SimWords values;
    for (auto it = entry.globalMatch(QString::fromStdString(params[0])); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        names << m.captured(1);
        values.push_back(m.captured(2).toLong());
    }
    EXPECT_EQ(values, test::simParameterWords(*sim, "ram"));
    ASSERT_EQ(names.size(), 247);
    EXPECT_EQ(names[0], "paraPower1");
    EXPECT_EQ(names[13], "paraColorGroup");
    EXPECT_EQ(names[30], "paraTeachTable[0][0]");
    EXPECT_EQ(names[35], "paraGroupBuf[0]");
    EXPECT_EQ(names[246], "paraHoldBuf[30]");

    // No remote commands: the publisher subscribed to nothing, the test's subscriber alone did.
    const std::string said = broker->log();
    size_t subscriptions = 0;
    for (size_t at = 0; (at = said.find("Received SUBSCRIBE from", at)) != std::string::npos; ++at)
        ++subscriptions;
    EXPECT_EQ(subscriptions, 1u) << said;
    EXPECT_NE(said.find("Received PUBLISH from"), std::string::npos);

    // Status: online with the program and the link, offline at the end.
    const std::vector<std::string> status = sub.payloads(topic("status"));
    ASSERT_EQ(status.size(), 2u);
    const QString link = QString("tcp 127.0.0.1:%1").arg(sim->tcpPort());
    for (size_t i = 0; i < 2; ++i) {
        const QJsonObject s = json(status[i]);
        EXPECT_EQ(s.value("state").toString(), i == 0 ? "online" : "offline");
        EXPECT_EQ(s.value("program").toString(), "velmora-cli 3.2");
        EXPECT_EQ(s.value("link").toString(), link);
        EXPECT_EQ(s.value("dropped").toInteger(), 0);
    }
}

// The broker stops for five seconds and comes back with its persistence file; the
// subscriber holds a persistent session (QoS 1), so the broker keeps what it took for it.
// Then every frame the publisher did not drop reaches the subscriber, and it says exactly
// how many it dropped: none with the default queue, the overflow of a queue of 100.
struct Outage {
    const char* name;
    QStringList args;
    bool drops;
};

void PrintTo(const Outage& o, std::ostream* os) { *os << o.name; }

class PlantOutage : public Plant, public ::testing::WithParamInterface<Outage> {};

TEST_P(PlantOutage, EverySeqArrivesOrIsCountedAsDropped) {
    startBroker(std::string(kAnonymous) + "persistence true\n");
    Subscriber sub(broker->port(), std::string(kPrefix) + "/#", {"plant-historian", "", "", ""});
    ASSERT_TRUE(sub.waitSubscribed(10000));
    PublishChild pub(brokerArgs() + QStringList{"--qos", "1"} + GetParam().args + tcpArgs());
    ASSERT_TRUE(pub.waitForErr("connected to broker", 20000)) << pub.err().toStdString();
    ASSERT_TRUE(sub.waitFor([](const std::vector<Message>& m) { return m.size() > 30; }, 10000));

    ASSERT_EQ(broker->stop(), "") << broker->log();
    ASSERT_TRUE(pub.waitForErr("lost the connection to broker", 10000)) << pub.err().toStdString();
    // Five seconds at the sensor's pace (about 90 frames a second over TCP).
    ASSERT_TRUE(waitForTicks(*sim, pub, 450, 60000));
    ASSERT_TRUE(broker->start()) << broker->log();
    ASSERT_TRUE(pub.waitForErr("connected to broker", 30000, 2)) << pub.err().toStdString();
    ASSERT_TRUE(waitForTicks(*sim, pub, 50, 10000));
    EXPECT_EQ(pub.terminate(20000), 0) << pub.err().toStdString();

    const Summary s = summaryOf(pub.err());
    ASSERT_GT(s.frames, 500) << pub.err().toStdString();
    ASSERT_TRUE(sub.waitFor(endsOffline, 20000)) << [&] {
        std::string tail;
        const std::vector<Message> all = sub.messages();
        for (size_t i = all.size() > 8 ? all.size() - 8 : 0; i < all.size(); ++i)
            tail += all[i].topic + " " + all[i].payload + "\n";
        return tail + pub.err().toStdString();
    }();
    const std::map<long long, QJsonObject> frames = framesBySeq(sub);
    long long missing = 0;
    for (long long seq = 1; seq <= s.frames; ++seq) missing += frames.count(seq) == 0;
    EXPECT_EQ(frames.rbegin()->first, s.frames);
    EXPECT_EQ(missing, s.dropped);
    EXPECT_EQ(json(sub.payloads(topic("status")).back()).value("dropped").toInteger(), s.dropped);
    if (GetParam().drops) {
        // All of them while the broker was away: 450 frames and more into 100 places.
        EXPECT_GE(s.dropped, 350);
        EXPECT_EQ(pub.errLines("frames dropped while it was away").size(), 1);
        EXPECT_TRUE(
            pub.err().contains(QString("; %1 frames dropped while it was away").arg(s.dropped)));
    } else {
        EXPECT_EQ(s.dropped, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Broker, PlantOutage,
                         ::testing::Values(Outage{"DefaultQueue", {}, false},
                                           Outage{"QueueOf100", {"--queue", "100"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sensor closes the connection at every 15th frame: publish opens it again, and the
// plant sees the frames numbered without a gap, as measured.
TEST_F(Plant, PublishingResumesAfterTheSensorLinkDrops) {
    startBroker(kAnonymous);
    Subscriber sub(broker->port(), topic("frame"));
    ASSERT_TRUE(sub.waitSubscribed(10000));
    ASSERT_TRUE(sim->ok("close 5 every 15"));
    PublishChild pub(brokerArgs() + QStringList{"--count", "40"} + tcpArgs());
    EXPECT_EQ(pub.finish(60000), 4);  // failures of the sensor's link cost frames
    EXPECT_EQ(pub.errLines("reconnected to tcp 127.0.0.1:").size(), 2) << pub.err().toStdString();
    ASSERT_TRUE(sub.waitFor([](const std::vector<Message>& m) { return m.size() >= 40; }, 10000));
    const std::map<long long, QJsonObject> frames = framesBySeq(sub);
    ASSERT_EQ(frames.size(), 40u);
    EXPECT_EQ(frames.begin()->first, 1);
    EXPECT_EQ(frames.rbegin()->first, 40);
}

// Over RS-232 the same, and the status names the device.
TEST_F(Plant, OverSerialTheStatusNamesTheDevice) {
    startBroker(kAnonymous);
    Subscriber sub(broker->port(), std::string(kPrefix) + "/#");
    ASSERT_TRUE(sub.waitSubscribed(10000));
    const QString device = QString::fromStdString(sim->ptyPath());
    PublishChild pub(brokerArgs() + QStringList{"--count", "10", "--serial", device});
    ASSERT_EQ(pub.finish(60000), 0) << pub.err().toStdString();
    ASSERT_TRUE(sub.waitFor(endsOffline, 10000));
    const std::map<long long, QJsonObject> frames = framesBySeq(sub);
    EXPECT_EQ(frames.size(), 10u);
    const std::vector<std::string> status = sub.payloads(topic("status"));
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(json(status[0]).value("link").toString(), "serial " + device + " at 19200 baud");
    EXPECT_EQ(json(status[1]).value("state").toString(), "offline");
}

// A broker that cannot be used: one line naming it and why, however often the publisher
// tries again; the measurement goes on and every frame is counted as dropped.
TEST_F(Plant, ABrokerThatCannotBeUsedIsOneLineAndTheMeasurementGoesOn) {
    writeFile("plant.password", "wrong-secret\n", QFile::ReadOwner | QFile::WriteOwner);
    makeCa("plantca", true);
    makeCa("otherca", false);
    run("mosquitto_passwd", {"-c", "-b", "broker.passwd", "plant", "s3cret"});
    const std::string passwords = "password_file " + path("broker.passwd") + "\n";
    const struct {
        const char* what;
        std::string config;  // empty: nobody listens
        QStringList args;
        QString cause;
    } cases[] = {
        {"wrong password",
         "allow_anonymous false\n" + passwords,
         {"--user", "plant", "--password-file", QString::fromStdString(path("plant.password"))},
         "refused the connection: Connection Refused: not authorised. (check the user name and "
         "the password file)"},
        {"certificate of another CA",
         tlsConfig("plantca") + "allow_anonymous true\n",
         {"--cafile", QString::fromStdString(path("otherca.crt"))},
         "the TLS handshake failed: certificate verify failed (is the CA file the one that "
         "signed the broker's certificate?)"},
        {"nobody listens", "", {}, "connection refused: nothing listens on that port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ClosedPort closed;
        int port = closed.port();
        if (!c.config.empty()) {
            startBroker(c.config);
            port = broker->port();
        }
        const long long ticks = sim->ticks();
        PublishChild pub(
            QStringList{"--broker", QString("127.0.0.1:%1").arg(port), "--count", "300"} + c.args +
            tcpArgs());
        EXPECT_EQ(pub.finish(60000), 0);
        const QString name = QString("broker 127.0.0.1:%1").arg(port);
        EXPECT_EQ(
            pub.err().toStdString(),
            QString("velmora-cli: %1: %2\nvelmora-cli: publish: 300 frames to %1 on %3/frame, "
                    "300 dropped\n")
                .arg(name, c.cause, kPrefix)
                .toStdString());
        EXPECT_EQ(sim->ticks() - ticks, 300);  // every frame measured, at the sensor's pace
        if (broker) {
            // Tried again and again, with the pauses growing: a handful of tries, not a
            // client spinning (0, 0.5, 1.5, 3.5, 7.5 s, ... at most every 10 s).
            const std::string said = broker->log();
            // mosquitto says "New connection from" of a try, or only "Client connection
            // from ... failed" when the TLS handshake fails before it takes the client.
            size_t tries = 0;
            for (const char* mark : {"New connection from", "Client connection from"})
                for (size_t at = 0; (at = said.find(mark, at)) != std::string::npos; ++at) ++tries;
            EXPECT_GE(tries, 2u) << said;
            EXPECT_LE(tries, 10u) << said;
            EXPECT_EQ(broker->stop(), "") << broker->log();
            broker.reset();
        }
    }
}

TEST_F(Plant, APasswordFileOthersMayReadIsRefused) {
    writeFile("plant.password", "s3cret\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString file = QString::fromStdString(path("plant.password"));
    PublishChild pub(
        QStringList{"--broker", "127.0.0.1:1", "--user", "plant", "--password-file", file} +
        tcpArgs());
    EXPECT_EQ(pub.finish(30000), 3);
    EXPECT_EQ(pub.err().toStdString(),
              QString("velmora-cli: %1: others than its owner may read or change it (mode 0604); a "
                      "password file must be the owner's alone: chmod 600 %1\n")
                  .arg(file)
                  .toStdString());
    EXPECT_EQ(sim->status("requests"), 0);
}

// Killed outright, the publisher cannot say goodbye: the broker says it, with the Last Will.
TEST_F(Plant, TheLastWillSaysOfflineWhenThePublisherIsKilled) {
    startBroker(kAnonymous);
    Subscriber sub(broker->port(), topic("status"));
    ASSERT_TRUE(sub.waitSubscribed(10000));
    PublishChild pub(brokerArgs() + tcpArgs());
    ASSERT_TRUE(sub.waitFor([](const std::vector<Message>& m) { return m.size() == 1; }, 20000));
    EXPECT_EQ(json(sub.messages()[0].payload).value("state").toString(), "online");
    pub.process().kill();  // SIGKILL
    ASSERT_TRUE(pub.process().waitForFinished(10000));
    EXPECT_EQ(pub.process().exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(sub.waitFor([](const std::vector<Message>& m) { return m.size() == 2; }, 10000));
    const QJsonObject will = json(sub.messages()[1].payload);
    EXPECT_EQ(will.value("state").toString(), "offline");
    EXPECT_EQ(will.value("link").toString(), QString("tcp 127.0.0.1:%1").arg(sim->tcpPort()));
    EXPECT_EQ(will.value("program").toString(), "velmora-cli 3.2");
}

TEST_F(Plant, TlsAndAPasswordTogether) {
    makeCa("plantca", true);
    run("mosquitto_passwd", {"-c", "-b", "broker.passwd", "plant", "s3cret"});
    writeFile("plant.password", "s3cret\n", QFile::ReadOwner | QFile::WriteOwner);
    startBroker(tlsConfig("plantca") + "allow_anonymous false\npassword_file " +
                path("broker.passwd") + "\n");
    Subscriber sub(broker->port(), topic("frame"), {"", path("plantca.crt"), "plant", "s3cret"});
    ASSERT_TRUE(sub.waitSubscribed(10000));
    PublishChild pub(brokerArgs() +
                     QStringList{"--count", "20", "--cafile",
                                 QString::fromStdString(path("plantca.crt")), "--user", "plant",
                                 "--password-file",
                                 QString::fromStdString(path("plant.password"))} +
                     tcpArgs());
    EXPECT_EQ(pub.finish(60000), 0);
    EXPECT_TRUE(pub.err().startsWith("velmora-cli: connected to broker"))
        << pub.err().toStdString();
    EXPECT_FALSE(pub.err().contains("s3cret"));
    ASSERT_TRUE(sub.waitFor([](const std::vector<Message>& m) { return m.size() >= 20; }, 10000));
    const std::map<long long, QJsonObject> frames = framesBySeq(sub);
    EXPECT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames.rbegin()->first, 20);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
