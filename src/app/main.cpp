#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/signal_end.h"
#include "app/startup.h"
#include "common/globals.h"
#include "display/window_place.h"
#include "link/program_dir.h"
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

// `--view FILE` (or `--view=FILE`): the record file, empty when none is asked for.
QString viewAsked(const QStringList& args) {
    QString path;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--view" && i + 1 < args.size())
            path = args[++i];
        else if (args[i].startsWith("--view="))
            path = args[i].mid(7);
    }
    return path;
}

// The viewer alone: no main window and no sensor, so a second program started to look at a
// file leaves the one at work, its link and its windows alone. It ends with its window, or
// at once, saying why on stderr, when the file cannot be read.
int runViewerOnly(QApplication& app, const QString& path) {
    // The viewer's window keeps its place in the program's folder, as with the main window.
    std::snprintf(velmora::proj_dir, sizeof velmora::proj_dir, "%s",
                  QFile::encodeName(velmora::ProgramDirectory()).constData());
    QString why;
    QPointer<velmora::RecordViewer> viewer =
        velmora::OpenRecordViewer(QFile::encodeName(path).constData(), &why);
    if (!viewer) {
        std::fprintf(stderr, "velmora: %s\n", why.replace('\n', ' ').toLocal8Bit().constData());
        return 1;
    }
    QObject::connect(&app, &QApplication::aboutToQuit, [] { velmora::SaveWindowPlaces(); });
    const int status = app.exec();
    delete viewer.data();  // still there when a signal ended the program
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication, which needs a display: --help and a wrong command line are
    // answered on the terminal.
    if (const int status = velmora::CheckCommandLine(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion("3.2");
    velmora::EndOnSignals(app);
    const QString view = viewAsked(QApplication::arguments());
    if (!view.isEmpty()) return runViewerOnly(app, view);
    openTraceIfAsked(QApplication::arguments());
    return velmora::RunVelmora();
}
