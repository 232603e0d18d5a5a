#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/signal_end.h"
#include "app/startup.h"
#include "link/trace.h"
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

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication, which needs a display: --help and a wrong command line are
    // answered on the terminal.
    if (const int status = velmora::CheckCommandLine(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion("3.2");
    openTraceIfAsked(QApplication::arguments());
    velmora::EndOnSignals(app);
    openViewerIfAsked(QApplication::arguments());
    return velmora::RunVelmora();
}
