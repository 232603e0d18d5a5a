// ---- the link's state in the status displays ----------------------------------------------
#include "link/link_status.h"

#include <cstdio>

#include "common/navigation.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/ident_text.h"
#include "link/state.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint32_t rejectedFrames;
bool frameReceived;
uint32_t connectionAttempts;

namespace {

void showStatus(const char* text) {
    ui::setValue(DATAP_STATUS, text);
    ui::setValue(INTERFACEP_STATUS, text);
}

// The data page's values: greyed while they are not current.
const int kDataValues[] = {
    DATAP_RED,      DATAP_GREEN, DATAP_BLUE, DATAP_BAR_RED, DATAP_BAR_GREEN,
    DATAP_BAR_BLUE, DATAP_X,     DATAP_Y,    DATAP_INT,     DATAP_DELTAC,
    DATAP_COLNO,    DATAP_GROUP, DATAP_TEMP, DATAP_TRIGGER, DATAP_COLORBOX,
    DATAP_OUT0,     DATAP_OUT1,  DATAP_OUT2, DATAP_OUT3,    DATAP_OUT4,
};

// Colour number and group: 0 is a real row and a real group, so before the first frame
// they show no number rather than one the sensor never sent.
const int kDetectionValues[] = {DATAP_COLNO, DATAP_GROUP, COLBIGP_COLNO, GRPBIGP_GROUP};

}  // namespace

void NoteConnectionAttempt() {
    frameReceived = false;
    ++connectionAttempts;
    for (int c : kDetectionValues) ui::showNoNumber(c);
}

void ShowIdentificationStatus() {
    char text[kIdentBytes + 1];
    FormatIdentification(reinterpret_cast<const unsigned char*>(version), kIdentBytes, text);
    showStatus(text);
    rejectedFrames = 0;
}

namespace {

bool acceptFrame(bool good) {
    if (good) {
        frameReceived = true;
        // The page itself says whether it is stale: greyed values came from an earlier frame.
        if (rejectedFrames > 0 || ui::isDimmed(DATAP_RED)) {
            ShowIdentificationStatus();
            MarkDataStale(false);
        }
        return true;
    }
    ++rejectedFrames;
    char text[48];
    std::snprintf(text, sizeof text, "FRAMES REJECTED: %u", unsigned(rejectedFrames));
    showStatus(text);
    MarkDataStale(true);
    return false;
}

}  // namespace

bool AcceptDataAnswer() {
    return acceptFrame(frame::getWord(szReadBuf, 0) == frame::kAnswer &&
                       frame::getWord(szReadBuf, 1) == frame::kDataFrame);
}

bool AcceptAutoFrame() { return acceptFrame(frame::getWord(szReadBuf, 0) == frame::kAnswer); }

void MarkDataStale(bool on) {
    for (int c : kDataValues) ui::setDimmed(c, on);
}

void ShowLinkClosed() { showStatus("LINK CLOSED: TRY TO CONNECT"); }

void SetPopupTimeout() {
    poll = 0;
    comecho = 0;
    if (TcpLinkClosed()) {
        ShowLinkClosed();  // not a silent sensor: the connection is gone
    } else {
        showStatus("TIMEOUT");
    }
    MarkDataStale(true);
    ShowChildPanelTab(1);
}

}  // namespace velmora
