/*
 * Runs the simulator program as a child process: the constructor blocks until the start-up line
 * "ready" and keeps the port and device announced before it; the destructor ends the process.
 */
#include "sim_process.h"

#include <QElapsedTimer>

namespace xtest {

SimProgram::SimProgram(const QStringList& args) {
    process_.setProgram(QStringLiteral(VELMORA_SIM_EXE));
    process_.setArguments(args);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // On a failed start or a timeout ready_ stays false, which is the caller's only sign.
    if (!process_.waitForStarted(5000)) return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // Lines already buffered come first; waitForReadyRead reports only new data.
        if (!process_.canReadLine() && !process_.waitForReadyRead(200)) continue;
        while (process_.canReadLine()) {
            const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
            if (line.startsWith("tcp ")) tcpPort_ = line.section(' ', 2, 2).toInt();
            if (line.startsWith("pty ")) pty_ = line.mid(4);
            if (line == "ready") {
                ready_ = true;
                return;
            }
        }
    }
}

SimProgram::~SimProgram() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

}  // namespace xtest
