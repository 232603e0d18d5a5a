// ---- velmora-cli: watch, the live loop on stdout or into a record file ----------------------
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli_commands.h"
#include "cli_keep_going.h"
#include "cli_link.h"
#include "cli_live_loop.h"
#include "link/link_exchange.h"
#include "recorder/record_append.h"

namespace cli {

using namespace velmora;

namespace {

// A record line for the terminal or a pipe: the record file's columns, separated by
// `sep`, ended by "\n" alone.
size_t toOutputLine(char* line, size_t n, char sep, bool header) {
    // Trailing tabs go from the header only. In a record a trailing tab stands for an empty last
    // column and must stay, or the line would have fewer columns. Header "A\tB\t\r\n" becomes
    // "A\tB\n", while record "1\t\r\n" becomes "1\t\n".
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || (header && line[n - 1] == '\t')))
        --n;
    for (size_t i = 0; i < n; ++i)
        if (line[i] == '\t') line[i] = sep;
    // No terminating zero is written, so callers must use the returned length. If the text had no
    // line end to cut, this takes one byte past the old length, for which the buffer needs room.
    line[n++] = '\n';
    return n;
}

}  // namespace

// Checks that need no sensor come first, the record file included, then the link is opened and the
// loop runs. Each frame goes one of two ways: to stdout through toOutputLine, or unchanged as a
// record line to the file.
int runWatch(const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({"count", "Stop after N frames (default: until Ctrl-C).", "N"});
    parser.addOption({"format", "tsv (default) or csv on stdout.", "tsv|csv", "tsv"});
    parser.addOption({"out", "Append to the record file FILE instead of stdout.", "FILE"});
    parser.addOption(
        {"keep-going", QString("Ride through missing and rejected answers and a lost link: "
                               "each failure is one line on stderr; a closed connection or a "
                               "serial device that went away is opened again, at once, then "
                               "every %1 s. Ends on Ctrl-C, --count (frames, not attempts) or "
                               "--max-failures.")
                           .arg(kReopenPause)});
    parser.addOption({"max-failures",
                      QString("With --keep-going: give up after N failures in a row "
                              "(default %1).")
                          .arg(kDefaultMaxFailures),
                      "N"});
    int r = parseCommand(parser, args, "watch",
                         "Runs the live loop and prints one line per frame, in the record "
                         "file's columns.",
                         nullptr,
                         "4 watch --keep-going ended by --count or Ctrl-C, but failures cost "
                         "frames on the way (ended by --max-failures, it is 2)");
    if (r >= 0) return r;
    const bool keepGoing = parser.isSet("keep-going");
    if (parser.isSet("max-failures") && !keepGoing)
        return fail(kExitBadInput, "--max-failures goes with --keep-going");
    long long maxFailures = 0, count = 0;
    if ((r = maxFailuresOption(parser, maxFailures)) != kExitOk ||
        (r = countOption(parser, count)) != kExitOk)
        return r;
    // Lower-cased, so "CSV" is accepted as well; the message still shows the word as it was typed.
    const QString format = parser.value("format").toLower();
    if (format != "tsv" && format != "csv")
        return fail(kExitBadInput,
                    QString("--format %1: use tsv or csv").arg(parser.value("format")));
    if (parser.isSet("out") && format == "csv")
        return fail(kExitBadInput,
                    "--out writes a record file, which is tab-separated: "
                    "leave out --format csv");
    const char sep = format == "csv" ? ',' : '\t';

    // The record file: appended to like the recorder's, one whole line at a time, and like
    // there each run is a recording of its own, its header going with its first line.
    // Tried here, so a wrong path is said at once.
    const bool toFile = parser.isSet("out");
    const QByteArray outPath = parser.value("out").toLocal8Bit();
    const auto outFailed = [&](int err) {
        return fail(
            kExitBadInput,
            QString("%1: %2").arg(parser.value("out"), QString::fromLocal8Bit(std::strerror(err))));
    };
    if (toFile) {
        // Without O_TRUNC an existing recording keeps its content. A new file is created by this
        // trial, so an empty one stays behind when the link then fails to open.
        const int fd = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return outFailed(errno);
        struct stat st;
        // Asked of the open descriptor, so the answer is about the file just opened. A device such
        // as /dev/null is refused although it can be opened for writing.
        const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        if (!regular)
            return fail(kExitBadInput, QString("%1: not a regular file").arg(parser.value("out")));
    }
    if ((r = chooseLink(parser)) != kExitOk || (r = openLink()) != kExitOk) return r;

    // Until here main's signal handlers are in force and Ctrl-C ends the program at once. From
    // here on it is noticed through interrupted(), so the loop can end in order and finish() gives
    // the exit code.
    catchInterrupt();
    // Room for two lines, because with --out the header and the first record are put together here
    // and appended as one piece.
    char line[2 + 2 * kRecordLineMax + 1];
    if (!toFile) {
        // On stdout the header is shown before the first measurement, so it is there even when no
        // frame follows. A record file gets its header only together with a first frame.
        const size_t n = toOutputLine(line, FormatRecordHeader(line, kRecordLineMax), sep, true);
        std::fwrite(line, 1, n, stdout);
        std::fflush(stdout);
    }
    FlushIfSerial();
    LiveLoop loop(keepGoing, maxFailures);
    long long shown = 0;
    while (!interrupted() && (count < 0 || shown < count)) {
        const Turn turn = loop.next();
        if (turn == Turn::Interrupted) break;
        // Without --keep-going the first failure ends the command. Lines already written stay, and
        // the exit code is kExitNoAnswer however many frames came before.
        if (turn == Turn::Failed && !keepGoing) return fail(kExitNoAnswer, loop.failure());
        if (turn == Turn::Frame) {
            if (toFile) {
                // The header is made only for the first frame of the run. If it takes 120 bytes
                // and the record 80, the record starts at line + 120 and 200 bytes are appended in
                // one call; from the second frame on head is 0.
                const size_t head =
                    shown == 0 ? FormatHeaderFor(outPath.constData(), line, sizeof line) : 0;
                const size_t n = head + FormatCurrentRecordLine(line + head, sizeof line - head);
                const int err = AppendToRecordFile(outPath.constData(), line, n);
                // A file that cannot be written ends the run even with --keep-going, which covers
                // only failures of the sensor's link.
                if (err != 0) return outFailed(err);
            } else {
                const size_t n =
                    toOutputLine(line, FormatCurrentRecordLine(line, kRecordLineMax), sep, false);
                std::fwrite(line, 1, n, stdout);
                if (std::fflush(stdout) != 0) break;  // the reader has gone (a closed pipe)
            }
            // Counted after the output has succeeded, so --count and the number given to finish()
            // cover only lines really written.
            ++shown;
        }
        if (loop.givingUp()) break;
        if (turn != Turn::NoLink) loop.rest();  // a failed opening has paused already
    }
    return loop.finish("watch", shown);
}

}  // namespace cli
