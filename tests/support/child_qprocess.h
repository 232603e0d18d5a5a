// A program a test starts through QProcess, tied to the test and ended so that it can
// report (see child_process.h).
#pragma once

#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <csignal>
#include <string>

#include "support/child_process.h"

namespace test {

// Call before start(): the child then ends with the test process, however that ends.
inline void tieToTest(QProcess& p) {
    const pid_t parent = ::getpid();
    p.setChildProcessModifier([parent] {
        if (!tieToParent(parent)) ::_exit(127);
    });
}

// Ends a running child as a desktop session ends a program, with SIGTERM, and waits for
// it, killing it after `ms`. Empty when it exited normally with status 0 (or had ended so
// already), else how it ended, with the end of what it said on stderr (a sanitizer's
// report) when that was not read yet.
inline std::string endChild(QProcess& p, const std::string& name, int ms = 30000) {
    std::string problem;
    if (p.state() != QProcess::NotRunning) {
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(ms);
            problem = name + " did not end within " + std::to_string(ms / 1000) +
                      " s of SIGTERM and was killed";
        }
    }
    if (problem.empty() && p.exitStatus() == QProcess::CrashExit) problem = name + " crashed";
    if (problem.empty() && p.exitCode() != 0)
        problem = name + " exited with status " + std::to_string(p.exitCode());
    if (!problem.empty()) {
        const QByteArray said = p.readAllStandardError().right(4000);
        if (!said.isEmpty()) problem += ", saying:\n" + said.toStdString();
    }
    return problem;
}

// Starts the program `exe` offscreen in `dir`, tied to the test, with VELMORA_TRACE set to
// `trace` (or not set at all when empty); false when it did not start within 10 s.
inline bool startWindow(QProcess& window, const QString& exe, const QString& dir,
                        const QStringList& args, const QString& trace = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (trace.isEmpty())
        env.remove("VELMORA_TRACE");
    else
        env.insert("VELMORA_TRACE", trace);
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(dir);
    tieToTest(window);
    window.start(exe, args);
    return window.waitForStarted(10000);
}

}  // namespace test
