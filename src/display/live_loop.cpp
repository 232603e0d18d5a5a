// ---- the live data loop ----------------------------------------------------------------------
#include "display/live_loop.h"

#include "display/graphs.h"
#include "display/live.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/sensor_events.h"
#include "link/state.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr double kFramePause = 0.010;  // between two live-data requests

using enum frame::Order;

}  // namespace

void GetData() {
    FlushIfSerial();
    const ui::LiveDrawing drawing;  // the windows draw in the rest, out of the frame's cycle
    StartAcquisitionLoop();
    while (poll == 1) {
        order = kDataFrame;
        FillTxBuf(kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0) {
            SetPopupTimeout();            // clears poll
        } else if (AcceptDataAnswer()) {  // anything but a data answer is not shown
            GetRxBufData();
            CopyDatatoVars();
            TellFrame();          // the plant's publisher, when one listens
            SetPanelCalibData();  // the calibration page stays current, shown or not
            SetPanelData();
            ShowGraph();
        }
        ui::processEventsHoldingPaints();  // STOP and every other action of the operator run here
        ui::restDrawing(kFramePause);      // the sensor's rest between two frames
    }
}

}  // namespace velmora
