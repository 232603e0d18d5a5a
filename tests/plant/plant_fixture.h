// velmora-cli publish between the simulator program and a real mosquitto broker, each a
// child of the test in the test's own folder, and a subscriber in the test's process.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "subscriber.h"
#include "support/broker_process.h"
#include "support/child_qprocess.h"
#include "support/sim_process.h"

namespace planttest {

inline constexpr const char* kSensorId = "LINE 7 COLOUR SENSOR";
inline constexpr const char* kPrefix = "velmora/LINE-7-COLOUR-SENSOR";  // the default one
// What a broker of the tests holds besides its listener: queues for an absent subscriber
// without a limit, so only the publisher's own queue decides what is dropped.
inline constexpr const char* kAnonymous = "allow_anonymous true\nmax_queued_messages 0\n";

inline std::string topic(const char* leaf) { return std::string(kPrefix) + "/" + leaf; }

inline QJsonObject json(const std::string& payload) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(payload)).object();
}

// The frames a subscriber saw, by seq (a duplicate counted once).
inline std::map<long long, QJsonObject> framesBySeq(Subscriber& sub) {
    std::map<long long, QJsonObject> frames;
    for (const std::string& p : sub.payloads(topic("frame"))) {
        const QJsonObject o = json(p);
        frames[o.value("seq").toInteger()] = o;
    }
    return frames;
}

// velmora-cli publish as a child of the test; what it says on stderr is read as it comes.
class PublishChild {
public:
    explicit PublishChild(const QStringList& args) {
        test::tieToTest(p_);
        p_.start(VELMORA_CLI_EXE, QStringList{"publish"} + args);
    }
    ~PublishChild() {
        if (p_.state() != QProcess::NotRunning) {
            const std::string problem = test::endChild(p_, "velmora-cli publish");
            if (!problem.empty()) ADD_FAILURE() << problem;
        }
    }
    bool started() { return p_.waitForStarted(10000); }
    // Waits at most `ms` until stderr holds `text` `times` times.
    bool waitForErr(const QString& text, int ms, int times = 1) {
        QDeadlineTimer deadline(ms);
        while (err().count(text) < times) {
            if (deadline.hasExpired() || p_.state() == QProcess::NotRunning)
                return err().count(text) >= times;
            p_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        }
        return true;
    }
    // Waits at most `ms` for the end; the exit code, -1 when it crashed or did not end.
    int finish(int ms) {
        if (!p_.waitForFinished(ms)) return -1;
        err();
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    // SIGTERM, as systemd ends a service; then the exit code.
    int terminate(int ms) {
        ::kill(pid_t(p_.processId()), SIGTERM);
        return finish(ms);
    }
    QProcess& process() { return p_; }
    const QString& err() {
        err_ += QString::fromLocal8Bit(p_.readAllStandardError());
        return err_;
    }
    // The lines on stderr that name `what`.
    QStringList errLines(const QString& what) {
        QStringList found;
        for (const QString& l : err().split('\n'))
            if (l.contains(what)) found << l;
        return found;
    }

private:
    QProcess p_;
    QString err_;
};

class Plant : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sim = std::make_unique<test::SimProcess>(std::vector<std::string>{
            "--tcp", "0", "--id", kSensorId, "--request-log", requestLog()});
        ASSERT_TRUE(sim->ready());
    }
    void TearDown() override {
        if (broker) {
            EXPECT_EQ(broker->stop(), "") << broker->log();
        }
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string requestLog() const { return path("requests.log"); }
    QStringList tcpArgs() const { return {"--tcp", QString("127.0.0.1:%1").arg(sim->tcpPort())}; }
    QStringList brokerArgs() const {
        return {"--broker", QString("127.0.0.1:%1").arg(broker->port())};
    }
    // A broker in a folder of its own below the test's.
    void startBroker(const std::string& config) {
        const std::string d = path("broker");
        QDir().mkpath(QString::fromStdString(d));
        broker = std::make_unique<test::BrokerProcess>(d, config);
        ASSERT_TRUE(broker->start()) << broker->log();
    }
    void writeFile(const char* name, const QByteArray& bytes, QFile::Permissions mode) {
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        ASSERT_TRUE(f.setPermissions(mode));
    }
    // Runs a tool of the test (openssl, mosquitto_passwd) in the test's folder.
    void run(const QString& program, const QStringList& args) {
        QProcess p;
        test::tieToTest(p);
        p.setWorkingDirectory(dir.path());
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0)
            << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    }
    // A CA (NAME.crt) of the test's own; with `server`, also the broker's key and
    // certificate (server.key, server.crt) for 127.0.0.1, signed by it.
    void makeCa(const QString& name, bool server) {
        run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=" + name, "-keyout", name + ".key", "-out", name + ".crt"});
        if (!server) return;
        writeFile("san.ext", "subjectAltName=IP:127.0.0.1\n", QFile::ReadOwner | QFile::WriteOwner);
        run("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                        "server.key", "-out", "server.csr"});
        run("openssl",
            {"x509", "-req", "-in", "server.csr", "-CA", name + ".crt", "-CAkey", name + ".key",
             "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.crt"});
    }
    std::string tlsConfig(const QString& ca) const {
        return "cafile " + path((ca + ".crt").toUtf8().constData()) + "\ncertfile " +
               path("server.crt") + "\nkeyfile " + path("server.key") + "\n";
    }

    QTemporaryDir dir;
    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<test::BrokerProcess> broker;
};

}  // namespace planttest
