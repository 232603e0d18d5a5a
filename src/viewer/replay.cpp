#include "viewer/replay.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "common/dimming.h"
#include "common/navigation.h"
#include "display/graphs.h"
#include "display/live.h"
#include "events/wait.h"
#include "link/frame_state.h"
#include "link/link_status.h"
#include "link/state.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr size_t kRunScan = 1000;
constexpr double kTickSeconds = 0.010;  // lines looked at for the others of the same second

// Position of `row` among the lines of its second, and how many there are.
void placeInSecond(const RecordTable& t, size_t row, size_t* k, size_t* n) {
    size_t a = row, b = row;
    while (a > 0 && row - a < kRunScan && t.time[a - 1] == t.time[row]) --a;
    while (b + 1 < t.size() && b - row < kRunScan && t.time[b + 1] == t.time[row]) ++b;
    *k = row - a;
    *n = b - a + 1;
}

// After the replay the page shows the sensor's last frame again, as it was before the file:
// the frame's words are still in databuf, where only a frame the link accepted goes, and
// the histories are put back after SetPanelData has added the frame to them once more. With
// no frame since the connection attempt there is nothing of this sensor to show.
void showSensorsLastFrame() {
    CopyDatatoVars();
    SetPanelData();
    RestoreGraphHistories();
    ShowGraph();
    NoteReplayEnded();
    if (!frameReceived) ShowNoFrame();
}

bool headerBefore(const RecordTable& t, size_t row) {
    return std::binary_search(t.headers.begin(), t.headers.end(), row);
}

void showStatusBoth(const char* text) {
    ui::setValue(DATAP_STATUS, text);
    ui::setValue(INTERFACEP_STATUS, text);
}

}  // namespace

double Replay::recordedGap(const RecordTable& t, size_t row) {
    if (row + 1 >= t.size()) return 0;
    if (headerBefore(t, row + 1) || t.time[row + 1] < t.time[row]) return 1.0;
    size_t k, n, k2, n2;
    placeInSecond(t, row, &k, &n);
    placeInSecond(t, row + 1, &k2, &n2);
    const double here = double(t.time[row]) + double(k) / double(n);
    const double next = double(t.time[row + 1]) + double(k2) / double(n2);
    return next - here;
}

void Replay::show(const RecordTable& t, size_t row) {
    dataR = t.r[row];
    dataG = t.g[row];
    dataB = t.b[row];
    dataX = t.x[row];
    dataY = t.y[row];
    dataINT = t.intensity[row];
    dataCOL = t.col[row];
    dataDeltaC = t.deltaC[row];
    dataTemp = t.temp[row];
    // Not in the file: the group shows the sensor's own "none", the trigger input off. (Blanking
    // the displays instead would cost the frame allocations the live loop does not make.)
    dataGroup = 255;
    dataTrigger = 0;
    SetPanelData();
    ShowGraph();
}

bool Replay::run(const RecordTable& t, size_t first, size_t last, const char* name, Shown shown,
                 void* context) {
    if (t.size() == 0 || first > last || last >= t.size()) return false;
    if (RefuseWhileExchangeRuns()) return false;
    SetButtonsDimmed(1);
    running_ = true;
    stopped_ = false;  // a STEP that started the replay shows the first line
    // From the first line on, the frame variables hold the file: nothing records, captures
    // or teaches them. The sensor's frames in the charts are kept for the end.
    NoteReplayStarts();
    KeepGraphHistories();

    const QByteArray statusBefore = ui::text(DATAP_STATUS).toUtf8();
    const QByteArray interfaceBefore = ui::text(INTERFACEP_STATUS).toUtf8();
    char status[320];
    std::snprintf(status, sizeof status, "REPLAY OF FILE %s, NOT THE SENSOR", name);
    showStatusBoth(status);
    // As GO does: the parameters as the pages show them and the static graphs (the circles
    // of the teach table as it stands now), then the data page.
    GetPanelValues();
    InitGraphs();
    ShowChildPanelDisp(1);
    MarkDataStale(false);

    // One wake-up for the whole replay, every few milliseconds: the waits between lines then
    // register no timer of their own, so a line costs no allocation here.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start(int(kTickSeconds * 1000));
    {
        const ui::LiveDrawing drawing;
        StartAcquisitionLoop();
        size_t next = first;
        row_ = first;
        while (poll == 1 && !stopped_) {
            if (paused_ && !steps_) {
                ui::restDrawing(0);
                events::waitForEvents(0.5);  // any click ends the wait
                continue;
            }
            steps_ = false;
            show(t, next);
            row_ = next;
            if (shown) shown(context, row_);
            ui::processEventsHoldingPaints();
            ui::restDrawing(0);
            if (next == last) break;
            const double gap = speed_ == AsFastAsDrawn ? 0
                               : speed_ == TenTimes    ? recordedGap(t, next) / 10
                                                       : recordedGap(t, next);
            const double due = ui::timer() + gap;
            ++next;
            for (double left = gap; left > 0 && poll == 1 && !stopped_ && !paused_;
                 left = due - ui::timer()) {
                if (left < kTickSeconds) {
                    events::sleepSeconds(left);  // the last bit, as the live loop rests
                    break;
                }
                if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
                    d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            }
        }
        EndAcquisitionLoop();
    }

    showSensorsLastFrame();
    MarkDataStale(true);  // no new frame of the sensor: it may have changed since
    ui::setValue(DATAP_STATUS, statusBefore.constData());
    ui::setValue(INTERFACEP_STATUS, interfaceBefore.constData());
    running_ = false;
    paused_ = false;
    SetButtonsDimmed(0);
    return true;
}

}  // namespace velmora
