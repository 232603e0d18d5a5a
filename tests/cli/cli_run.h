// Runs velmora-cli as a child process and collects what it says.
#pragma once

#include <QString>
#include <QStringList>

namespace clitest {

struct CliResult {
    int code = -1;  // exit code; -1 when it crashed or did not end in time
    QString out;
    QString err;
};

// Runs `exe` (velmora-cli by default) with `args`, waiting at most `ms` for it to end.
CliResult runCli(const QStringList& args, int ms = 30000, const QString& exe = QString());

}  // namespace clitest
