// ---- cube-root table transfer --------------------------------------------------------------
#include "calib/root_transfer.h"

#include "calib/calib_exchange.h"
#include "calib/cube_root.h"
#include "link/request.h"
#include "link/state.h"
#include "protocol/frame.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {
using enum frame::Order;
// The sensor is given this long after the start request before the first chunk comes; the
// window is not serviced meanwhile.
constexpr double kRootStartPause = 0.2;
}  // namespace

void Send3rdRoot() {
    Calc3rdRoot();
    FlushIfSerial();
    order = kRootStart;
    FillTxBuf(kRootStart, 0, kRootAddress, 0);
    SendCheckingEcho(2);
    if (comecho == 0) return;
    ui::sleepSeconds(kRootStartPause);

    order = kRootBlock;
    for (int k = 0; k < kRootChunks; ++k) {
        const int first = kRootChunkEntries * k;
        const int count = RootChunkCount(k);
        FillTxBuf(kRootBlock, uint16_t(first), uint16_t(kRootAddress + first), uint16_t(count));
        // Header, order, position, count and every entry of the chunk; in the short last
        // chunk the words behind its entries are left over from the chunk before.
        SendCheckingEcho(count + 4);
        if (comecho == 0) return;
    }
}

}  // namespace velmora
