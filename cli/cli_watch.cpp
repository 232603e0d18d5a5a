// ---- velmora-cli: watch, the live loop on stdout or into a record file ----------------------
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli_commands.h"
#include "cli_link.h"
#include "events/wait.h"
#include "link/link_exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "recorder/record_format.h"

namespace cli {

using namespace velmora;

namespace {

constexpr double kFramePause = 0.010;  // the window's rest between two live-data requests

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

RecordStamp now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// A record line for the terminal or a pipe: the record file's columns, separated by
// `sep`, ended by "\n" alone.
size_t toOutputLine(char* line, size_t n, char sep, bool header) {
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || (header && line[n - 1] == '\t')))
        --n;
    for (size_t i = 0; i < n; ++i)
        if (line[i] == '\t') line[i] = sep;
    line[n++] = '\n';
    return n;
}

}  // namespace

int runWatch(const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({"count", "Stop after N frames (default: until Ctrl-C).", "N"});
    parser.addOption({"format", "tsv (default) or csv on stdout.", "tsv|csv", "tsv"});
    parser.addOption({"out", "Append to the record file FILE instead of stdout.", "FILE"});
    int r = parseCommand(parser, args, "watch",
                         "Runs the live loop and prints one line per frame, in the record "
                         "file's columns.");
    if (r >= 0) return r;
    long long count = -1;
    if (parser.isSet("count")) {
        bool ok = false;
        count = parser.value("count").toLongLong(&ok);
        if (!ok || count < 1)
            return fail(
                kExitBadInput,
                QString("--count %1: give a number of frames from 1").arg(parser.value("count")));
    }
    const QString format = parser.value("format").toLower();
    if (format != "tsv" && format != "csv")
        return fail(kExitBadInput,
                    QString("--format %1: use tsv or csv").arg(parser.value("format")));
    if (parser.isSet("out") && format == "csv")
        return fail(kExitBadInput,
                    "--out writes a record file, which is tab-separated: "
                    "leave out --format csv");
    const char sep = format == "csv" ? ',' : '\t';

    // The record file: appended to, its header only when it is new or empty.
    FILE* out = nullptr;
    bool newFile = false;
    if (parser.isSet("out")) {
        const QByteArray path = parser.value("out").toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const QString reason = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                          : QString("not a regular file");
            if (fd >= 0) ::close(fd);
            return fail(kExitBadInput, QString("%1: %2").arg(parser.value("out"), reason));
        }
        out = ::fdopen(fd, "a");
        newFile = st.st_size == 0;
    }
    if ((r = chooseLink(parser)) != kExitOk || (r = openLink()) != kExitOk) {
        if (out != nullptr) std::fclose(out);
        return r;
    }

    struct sigaction sa {};
    sa.sa_handler = onInterrupt;  // no SA_RESTART: the wait in progress ends at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    char line[kRecordLineMax + 1];
    if (out == nullptr) {
        const size_t n = toOutputLine(line, FormatRecordHeader(line, kRecordLineMax), sep, true);
        std::fwrite(line, 1, n, stdout);
        std::fflush(stdout);
    } else if (newFile) {
        std::fwrite(line, 1, FormatRecordHeader(line, kRecordLineMax), out);
    }
    FlushIfSerial();
    long long shown = 0;
    while (!interrupted && (count < 0 || shown < count)) {
        order = frame::kDataFrame;
        FillTxBuf(frame::kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (interrupted) break;
        if (bytesToRead != 0) ReactToFailedExchange();
        if (exchangeFailed()) {
            if (out != nullptr) std::fclose(out);
            return fail(kExitNoAnswer, failureText());
        }
        // Anything but a data answer is no measurement: not shown, as in the window.
        if (frame::getWord(szReadBuf, 0) == frame::kAnswer &&
            frame::getWord(szReadBuf, 1) == frame::kDataFrame) {
            GetRxBufData();
            CopyDatatoVars();
            const RecordValues v{dataR,   dataG,   dataB,      dataX,   dataY,
                                 dataINT, dataCOL, dataDeltaC, dataTemp};
            size_t n = FormatRecordLine(now(), v, line, kRecordLineMax);
            if (out != nullptr) {
                if (std::fwrite(line, 1, n, out) != n || std::fflush(out) != 0) {
                    const int e = errno;
                    std::fclose(out);
                    return fail(kExitBadInput,
                                QString("%1: %2").arg(parser.value("out"),
                                                      QString::fromLocal8Bit(std::strerror(e))));
                }
            } else {
                n = toOutputLine(line, n, sep, false);
                std::fwrite(line, 1, n, stdout);
                if (std::fflush(stdout) != 0) break;  // the reader has gone (a closed pipe)
            }
            ++shown;
        }
        events::processEvents();
        events::sleepSeconds(kFramePause);
    }
    if (out != nullptr && std::fclose(out) != 0)
        return fail(kExitBadInput,
                    QString("%1: %2").arg(parser.value("out"),
                                          QString::fromLocal8Bit(std::strerror(errno))));
    return kExitOk;
}

}  // namespace cli
