// The running simulator: one sensor, its fault plan, the TCP and pseudo-terminal links,
// the automatic sending and the control channels, all on one event loop.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/control.h"
#include "core/faults.h"
#include "core/sensor.h"
#include "io/pty_link.h"
#include "io/tcp_link.h"

namespace vsim {

struct Options {
    int tcpPort = -1;  // -1: no TCP server
    QHostAddress listen{QHostAddress::LocalHost};
    bool printPort = false;
    bool pty = false;
    QString ptyLink;
    bool pace = false;
    int baud = -1;  // -1: as the EEPROM says
    QString eeprom;
    QString id;
    int idleGapMs = Session::kDefaultIdleGapMs;
    int autoRate = 10;     // automatic-sending measurements per second
    int controlPort = -1;  // -1: no control port
    bool controlStdin = false;
    QStringList commands;  // control commands run at start-up (faults, scene, ...)
    QString frameLog;      // file that gets one line per automatic frame sent
    QString requestLog;    // file that gets one line per complete request and its answer
};

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(const Options& opt, QObject* parent = nullptr);
    ~Simulator() override;

    // Opens everything and prints the start-up lines to `out`. False with `err` set when
    // something could not be opened or a start-up command was refused.
    bool start(FILE* out, QString& err);

    ControlResult control(const std::string& line);
    Sensor& sensor() { return sensor_; }

signals:
    void quitRequested();

private:
    void autoTick();
    void logRequest(const uint8_t* request, const Answer& answer);
    void stdinReadable();
    void acceptControl();
    void lineFromChannel(const std::string& line,
                         const std::function<void(const std::string&)>& reply);

    Options opt_;
    Sensor sensor_;
    FaultPlan faults_;
    ControlContext ctx_;
    std::unique_ptr<TcpLink> tcp_;
    std::unique_ptr<PtyLink> pty_;
    Link* active_ = nullptr;  // the link automatic frames go to: the last one asked
    QTimer autoTimer_;
    QTcpServer controlServer_;
    std::unique_ptr<QSocketNotifier> stdinNote_;
    std::string stdinLine_;
    std::vector<std::vector<uint8_t>> pendingInjects_;  // for a peer that is not there yet
    FILE* frameLog_ = nullptr;
    FILE* requestLog_ = nullptr;
};

}  // namespace vsim
