#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/shell_callbacks.h"
#include "app/startup.h"
#include "link/trace.h"
#include "ui/toolkit.h"
#include "viewer/viewer_window.h"

namespace {

// The frame trace for the field: `--trace FILE` (or `--trace=FILE`), else the file named by
// VELMORA_TRACE. A trace that cannot be opened is said on stderr; the program runs without.
void openTraceIfAsked(const QStringList& args) {
    QByteArray path = qgetenv("VELMORA_TRACE");
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--trace" && i + 1 < args.size())
            path = args[++i].toLocal8Bit();
        else if (args[i].startsWith("--trace="))
            path = args[i].mid(8).toLocal8Bit();
    }
    if (path.isEmpty()) return;
    if (!velmora::OpenTrace(path.constData()))
        std::fprintf(stderr, "velmora: cannot open the frame trace %s: %s\n", path.constData(),
                     std::strerror(errno));
}

// `--view FILE` (or `--view=FILE`): the record file opens in the viewer as soon as the window
// is up, beside the program, so it can also be replayed through the data page.
void openViewerIfAsked(const QStringList& args) {
    QString path;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--view" && i + 1 < args.size())
            path = args[++i];
        else if (args[i].startsWith("--view="))
            path = args[i].mid(7);
    }
    if (path.isEmpty()) return;
    QTimer::singleShot(0,
                       [path] { velmora::OpenRecordViewer(QFile::encodeName(path).constData()); });
}

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM (the end of a desktop session, a service manager), SIGINT and SIGHUP end the
// program the way closing its main window does: an acquisition stops, the event loop ends
// and the shutdown runs, so the program exits normally.
void endOnSignals(QApplication& app) {
    if (::pipe(signalPipe) != 0) return;
    auto* note = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(note, &QSocketNotifier::activated, [] {
        char drop[16];
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], drop, sizeof drop);
        // A message waiting for its OK (the files start-up could not read, say) holds no
        // decision, but would hold the end until somebody clicks it.
        ui::dismissMessagePopups();
        velmora::CBF_MAINP(0, ui::EventClose);
    });
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, onSignal);
}

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication, which needs a display: --help and a wrong command line are
    // answered on the terminal.
    if (const int status = velmora::CheckCommandLine(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion("3.2");
    openTraceIfAsked(QApplication::arguments());
    endOnSignals(app);
    openViewerIfAsked(QApplication::arguments());
    return velmora::RunVelmora();
}
