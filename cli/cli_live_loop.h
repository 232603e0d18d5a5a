// The live loop that watch and publish share, a turn at a time: ask the sensor for a data
// frame at its pace, take it or name what went wrong, and with --keep-going ride through
// the failures (cli_keep_going.h) and end on too many of them in a row.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "cli_keep_going.h"

namespace cli {

// The window's rest between two live-data requests.
inline constexpr double kFramePause = 0.010;  // seconds

// --count N (frames, not attempts; -1 without it) and --max-failures N, checked: kExitOk,
// or kExitBadInput after saying why.
int countOption(const QCommandLineParser& parser, long long& count);
int maxFailuresOption(const QCommandLineParser& parser, long long& maxFailures);

// From now on Ctrl-C and SIGTERM end the loop after the exchange under way.
void catchInterrupt();
bool interrupted();

enum class Turn {
    Frame,        // the data variables (dataR ..) hold a frame of the sensor's
    Failed,       // no frame: with --keep-going said and counted, else failure() names it
    NoLink,       // with --keep-going: the lost link could not be opened again (said)
    Interrupted,  // Ctrl-C or SIGTERM during the exchange
};

class LiveLoop {
public:
    LiveLoop(bool keepGoing, long long maxFailures)
        : keepGoing_(keepGoing), glitches_(maxFailures) {}

    // One turn: opens a lost link again first (--keep-going), then asks for one data frame.
    Turn next();
    // The rest before the next request, events processed meanwhile; after a turn that
    // asked the sensor.
    void rest();

    bool givingUp() const { return glitches_.givingUp(); }
    // Without --keep-going: what the failed turn was.
    const QString& failure() const { return failure_; }
    // The exit code at the loop's end, `frames` taken: 2 after giving up, 4 when failures
    // cost frames on the way, both said on stderr as "COMMAND: ..."; else 0.
    int finish(const QString& command, long long frames) const;

private:
    bool keepGoing_;
    KeepGoing glitches_;
    bool lateAnswerDue_ = false;  // a request went unanswered: its answer may still come
    QString failure_;
};

}  // namespace cli
