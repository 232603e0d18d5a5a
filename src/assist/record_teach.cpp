// ---- TEACHP2: the recorded-value teach ----------------------------------------------------
// Up to 60,000 frames are kept in a buffer made once for the whole program; each frame adds
// one dot to each of the three graphs. The dots are the cursors' snapping points, so a
// cursor always stands on recorded coordinates and the exact comparison finds its entry.
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "teach/teach_rules.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

double xyibuf[kTP2Entries][3];

namespace {

constexpr int kDot = 0xFF0000;
constexpr double kFramePause = 0.010;  // the sensor's rest between two frames
constexpr int kGraphs[3] = {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT};
// Which two of X, Y, INT each graph shows.
constexpr int kAxes[3][2] = {{0, 1}, {0, 2}, {1, 2}};

int recorded() {
    const int n = ui::intValue(TEACHP2_COUNTER);
    return n < 0 ? 0 : n > kTP2Entries ? kTP2Entries : n;
}

void showEntry(const double e[3]) {
    ui::setValue(TEACHP2_X, uint16_t(e[0]));
    ui::setValue(TEACHP2_Y, uint16_t(e[1]));
    ui::setValue(TEACHP2_INT, uint16_t(e[2]));
}

void cursorsTo(const double e[3]) {
    for (int g = 0; g < 3; ++g) ui::setCursor(kGraphs[g], e[kAxes[g][0]], e[kAxes[g][1]]);
}

}  // namespace

void GetDataTP2() {
    // A full buffer takes nothing more: RESET starts a new recording.
    if (recorded() >= kTP2Entries) return;
    for (int g : kGraphs) ui::reservePoints(g, kTP2Entries);  // once; later calls find the room
    FlushIfSerial();
    const ui::LiveDrawing drawing;  // the windows draw in the rest, out of the frame's cycle
    StartAcquisitionLoop();
    while (poll == 1) {
        order = frame::kDataFrame;
        FillTxBuf(frame::kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0) {
            SetPopupTimeout();
        } else if (AcceptDataAnswer()) {  // anything but a data answer is not recorded
            GetRxBufData();
            CopyDatatoVars();
            SetTP2Data();
        }
        ui::processEventsHoldingPaints();
        ui::restDrawing(kFramePause);
    }
}

void SetTP2Data() {
    int n = recorded();
    if (n >= kTP2Entries) {  // RESET or START could not have let it get here; stay inside
        EndAcquisitionLoop();
        return;
    }
    const double e[3] = {double(dataX), double(dataY), double(dataINT)};
    showEntry(e);
    for (int g = 0; g < 3; ++g) ui::plotPoint(kGraphs[g], e[kAxes[g][0]], e[kAxes[g][1]], kDot);
    cursorsTo(e);
    xyibuf[n][0] = e[0], xyibuf[n][1] = e[1], xyibuf[n][2] = e[2];
    ++n;
    if (n >= kTP2Entries) EndAcquisitionLoop();
    ui::setValue(TEACHP2_COUNTER, n);
}

void SetCursorTP2(int32_t graph) {
    if (graph < 0 || graph > 2) return;
    const int n = recorded();
    double a = 0, b = 0;
    ui::cursorPosition(kGraphs[graph], &a, &b);
    const int ia = kAxes[graph][0], ib = kAxes[graph][1];
    int s = 0;
    for (int i = 0; i < n; ++i) {
        if (xyibuf[i][ia] == a && xyibuf[i][ib] == b) {
            s = i;  // the oldest entry at that point
            break;
        }
    }
    showEntry(xyibuf[s]);
    cursorsTo(xyibuf[s]);
}

// The entry is taught from the displays, not through the frame variables: they keep the
// sensor's last frame, which a manual line or a capture may still take, and an older entry's
// X, Y, INT beside that frame's R, G, B would be a frame the sensor never sent.
void TeachDataToTP2() {
    const uint16_t x = uint16_t(ui::intValue(TEACHP2_X));
    const uint16_t y = uint16_t(ui::intValue(TEACHP2_Y));
    const uint16_t intensity = uint16_t(ui::intValue(TEACHP2_INT));
    const int r = ui::intValue(TEACHP2_ROWNO);
    ui::setCell(TTP_TABLE, 1, r + 1, x);
    ui::setCell(TTP_TABLE, 2, r + 1, y);
    RefreshCalcMode();
    paraEvalmode = uint16_t(ui::intValue(PARAP1_EVALMODE));
    uint16_t row[kTeachWords] = {x, y, 0, 0, 0};
    const int words = TeachRowTail(paraCalcmode, paraEvalmode, intensity, row);
    for (int c = 2; c < words; ++c) ui::setCell(TTP_TABLE, c + 1, r + 1, row[c]);
    if (ui::intValue(TTP_AUTOINC) == 1 && r < anzVec - 1) ui::setValue(TEACHP2_ROWNO, r + 1);
}

}  // namespace velmora
