// Pictures of the views the operator watches during GO, each after 500 frames, as the X
// display shows them: the data page in SOURCE 0..3, the graph page, the teach-table tab, the
// 3-sides view beside the data page, and the two teach windows. The tool starts its own
// velmora-sim, whose scene depends only on the measurement number, so two builds of the
// program that make the same requests draw the same frames and their pictures can be
// compared pixel by pixel.
//   view_pictures <picture-folder> <velmora-sim>
// Run it on an X display of 1920 x 1080 or more (e.g. Xvfb), which takes the 3-sides view
// beside the main window.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "app/startup.h"
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live_loop.h"
#include "link/commands.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr int kFrames = 500;
constexpr int kDisplayData = 1, kDisplayGraph = 2, kDisplayTeachMean = 3, kDisplayTeachRec = 4;
constexpr int kTabData = 2, kTabTeachTable = 3;

QProcess* g_sim;

// The simulator's measurement count, from its control channel; -1 when it does not answer.
long long simTicks() {
    g_sim->write("status\n");
    QByteArray line;
    while (!line.endsWith('\n')) {
        if (!g_sim->waitForReadyRead(2000)) return -1;
        line += g_sim->readLine();
    }
    const int at = line.indexOf(" tick=");
    return at < 0 ? -1 : line.mid(at + 6).split(' ').first().trimmed().toLongLong();
}

void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// Ends GO once the simulator has measured `target`: it looks at every pass of the event
// step (a posted event, delivered once a pass and posted again), so GO makes no request
// after that frame.
class Stopper : public QObject {
public:
    explicit Stopper(long long target) : target_(target) { post(); }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (simTicks() >= target_)
            EndAcquisitionLoop();
        else
            post();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    long long target_;
};

// GO until the simulator has measured kFrames more; the frames it measured.
long long go(bool teachRecord) {
    const long long start = simTicks();
    {
        const Stopper stopper(start + kFrames);
        if (teachRecord)
            GetDataTP2();
        else
            GetData();
    }
    settle();
    return simTicks() - start;
}

bool picture(const QString& folder, const char* name, bool teachRecord = false) {
    const long long frames = go(teachRecord);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    const bool saved = screen.save(path);
    std::printf("%s: %lld frames, %s\n", name, frames, saved ? "saved" : "NOT SAVED");
    return saved && frames >= kFrames;
}

// Shows a panel's window to the right of the other windows shown, as an operator places it
// beside them (the display has no window manager to do it).
void showBeside(int panel) {
    QWidget* window = ui::panelWidget(panel)->window();
    int right = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible()) right = qMax(right, w->frameGeometry().right() + 1);
    ui::showPanel(panel);
    window->move(right + 8, 0);
    settle();
}

void dataPage(int calcMode, int source) {
    ui::hidePanel(p3sidesview);
    ShowChildPanelTab(kTabData);
    ShowChildPanelDisp(kDisplayData);
    ui::setValue(PARAP1_CALCMODE, calcMode);
    InitCalcMode();
    ui::setValue(DATAP_SOURCE, source);
    DispVis();
    InitGraphs();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: view_pictures <picture-folder> <velmora-sim>\n");
        return 2;
    }
    const QString folder = tools::PictureFolder(argv[1]);
    QProcess sim;
    g_sim = &sim;
    sim.start(QString::fromLocal8Bit(argv[2]), {"--tcp", "0", "--print-port", "--stdin"});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "view_pictures: the simulator did not start\n");
        return 1;
    }
    const QByteArray port = sim.readLine().trimmed();
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, port.constData())) {
        std::fprintf(stderr, "view_pictures: the program did not start against the simulator\n");
        return 1;
    }
    settle();
    bool ok = true;
    static const char* const kSources[] = {"data-source-0", "data-source-1", "data-source-2",
                                           "data-source-3"};
    for (int s = 0; s < 4; ++s) {
        dataPage(0, s);
        ok = picture(folder, kSources[s]) && ok;
    }
    dataPage(0, 0);
    ShowChildPanelDisp(kDisplayGraph);
    InitPanelGraph();
    ok = picture(folder, "graph-page") && ok;

    dataPage(0, 3);
    ShowChildPanelTab(kTabTeachTable);
    ok = picture(folder, "teach-table") && ok;

    dataPage(2, 3);  // the 3-sides view opens in the three-coordinate modes
    showBeside(p3sidesview);
    ok = picture(folder, "sides-view") && ok;

    dataPage(0, 0);
    ShowChildPanelDisp(kDisplayTeachMean);
    InitTeachPanel();
    ok = picture(folder, "teach-mean") && ok;

    ShowChildPanelDisp(kDisplayTeachRec);
    InitTeachPanel();
    ok = picture(folder, "teach-record", true) && ok;

    Shutdown();
    sim.closeWriteChannel();
    sim.terminate();
    sim.waitForFinished(5000);
    return ok ? 0 : 1;
}
