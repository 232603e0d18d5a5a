#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "link/trace.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion("3.2");
    openTraceIfAsked(QApplication::arguments());
    return velmora::RunVelmora();
}
