// The simulator program beside velmora-cli for the command line's tests: a fresh one for
// every test, with its TCP port, its pseudo-terminal (also by a path that follows it when
// it is made anew), its EEPROM and its request log in the test's own folder; and what
// watch prints.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "support/sim_process.h"

namespace clitest {

inline constexpr const char* kSensorId = "LINE 7 COLOUR SENSOR";
using Words = std::vector<uint16_t>;

enum class Link { Tcp, Pty };

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

inline constexpr const char* kHeader =
    "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP";

// One line of watch on stdout: the record file's columns of one frame of the simulator.
inline bool isWatchLine(const QString& line) {
    static const QRegularExpression re(
        "^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d(\\t\\d+){6}\\t\\d+\\t-?\\d+\\t31$");
    return re.match(line).hasMatch();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sim = std::make_unique<test::SimProcess>(std::vector<std::string>{
            "--tcp", "0", "--pty", "--link", path("sensor.tty").toStdString(), "--id", kSensorId,
            "--eeprom", path("sensor.eeprom").toStdString(), "--request-log", requestLog()});
        ASSERT_TRUE(sim->ready());
    }
    QString path(const char* name) const { return dir.filePath(name); }
    // Every request the simulator took, with its answer (support/sim_records.h).
    std::string requestLog() const { return path("requests.log").toStdString(); }
    QStringList tcpArgs() const { return {"--tcp", QString("127.0.0.1:%1").arg(sim->tcpPort())}; }
    QStringList ptyArgs() const {
        return {"--serial", QString::fromStdString(sim->ptyPath()), "--baud", "19200"};
    }
    QStringList linkArgs(Link l) const { return l == Link::Tcp ? tcpArgs() : ptyArgs(); }
    // The simulator's pseudo-terminal by the path that follows it when it is made anew.
    QStringList ttyLinkArgs() const { return {"--serial", path("sensor.tty")}; }
    QString tcpName() const { return QString("tcp 127.0.0.1:%1").arg(sim->tcpPort()); }
    // The parameter block in the simulator's EEPROM file ("params" and 247 words).
    Words eepromWords() {
        for (const QByteArray& line : readAll(path("sensor.eeprom")).split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.value(0) != "params") continue;
            Words w;
            for (int i = 1; i < f.size(); ++i) w.push_back(uint16_t(f[i].toUInt()));
            return w;
        }
        return {};
    }

    QTemporaryDir dir;
    std::unique_ptr<test::SimProcess> sim;
};

}  // namespace clitest
