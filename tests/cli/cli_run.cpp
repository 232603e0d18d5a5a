/*
 * Blocks until the child ends; a failed start or a timeout returns code -1 with both texts empty.
 */
#include "cli_run.h"

#include <QProcess>

#include "support/child_qprocess.h"

namespace clitest {

CliResult runCli(const QStringList& args, int ms, const QString& exe) {
    QProcess p;
    test::tieToTest(p);
    p.start(exe.isEmpty() ? QString(VELMORA_CLI_EXE) : exe, args);
    CliResult r;
    if (!p.waitForStarted(ms)) return r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        // Reaps the killed child before p is destroyed.
        p.waitForFinished(ms);
        return r;
    }
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    // After a crash exitCode() is not valid, so code stays -1.
    if (p.exitStatus() == QProcess::NormalExit) r.code = p.exitCode();
    return r;
}

}  // namespace clitest
