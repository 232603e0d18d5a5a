// The simulator program velmora-sim running beside the test, started with QProcess.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace xtest {

class SimProgram {
public:
    // Starts velmora-sim with `args` and reads its start-up lines up to "ready".
    explicit SimProgram(const QStringList& args);
    ~SimProgram();
    bool ready() const { return ready_; }
    int tcpPort() const { return tcpPort_; }
    const QString& ptyDevice() const { return pty_; }

private:
    QProcess process_;
    bool ready_ = false;
    int tcpPort_ = -1;
    QString pty_;
};

}  // namespace xtest
