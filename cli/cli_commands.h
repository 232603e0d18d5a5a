// velmora-cli's commands. Each takes the arguments after the program's name (the command
// first) and returns the exit code.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <cstdint>

namespace cli {

int runIdentify(const QStringList& args);
int runGet(const QStringList& args);
int runSend(const QStringList& args);
int runVerify(const QStringList& args);
int runWatch(const QStringList& args);
int runPorts(const QStringList& args);
int runServicePassword(const QStringList& args);
int runPublish(const QStringList& args);

// Reads the whole parameter set of the chosen target (velmora::target) over the open link
// into `words` (247), showing `progress` on a terminal. kExitOk, or kExitNoAnswer after
// saying why.
int readSensorParameters(uint16_t* words, const char* progress);

// Parses `args` (the program's name, the command, the rest) with the link options and
// `parser`'s own, and exactly one parameter file when `file` names it, none otherwise;
// handles --help, whose list of exit codes ends with `moreExitCodes` when given. Returns -1
// to go on, else the exit code to end with.
int parseCommand(QCommandLineParser& parser, const QStringList& args, const QString& command,
                 const QString& description, const char* file = nullptr,
                 const char* moreExitCodes = nullptr);

}  // namespace cli
