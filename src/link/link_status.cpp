// ---- the link's state in the status displays ----------------------------------------------
#include "link/link_status.h"

#include <cstdio>

#include "common/navigation.h"
#include "common/page_controls.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frame_state.h"
#include "link/ident_text.h"
#include "link/request.h"
#include "link/state.h"
#include "protocol/data_frame.h"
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
};  // and the output LEDs
// The same frame's values in the big windows and on the mean-value teach panel, greyed with
// the data page's.
const int kMoreDataValues[] = {COLBIGP_COLNO, GRPBIGP_GROUP, TEACHP1_RED, TEACHP1_GREEN,
                               TEACHP1_BLUE};

// Colour number and group: 0 is a real row and a real group, so before the first frame
// they show no number rather than one the sensor never sent.
const int kDetectionValues[] = {DATAP_COLNO, DATAP_GROUP, COLBIGP_COLNO, GRPBIGP_GROUP};

}  // namespace

void NoteConnectionAttempt() {
    frameReceived = false;
    frameHeld = FrameHeld::None;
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
        NoteFrameTaken();
        // The page itself says whether it is stale: greyed values came from an earlier frame.
        if (rejectedFrames > 0 || ui::isDimmed(DATAP_RED)) {
            ShowIdentificationStatus();
            MarkDataStale(false);
        }
        return true;
    }
    ++rejectedFrames;
    NoteFailedExchange();
    char text[48];
    std::snprintf(text, sizeof text, "FRAMES REJECTED: %u", unsigned(rejectedFrames));
    showStatus(text);
    MarkDataStale(true);
    return false;
}

}  // namespace

bool AcceptDataAnswer() { return acceptFrame(IsDataAnswer()); }

bool AcceptAutoFrame() { return acceptFrame(frame::data::plausible(szReadBuf)); }

void NoteRejectedFrames(uint32_t n) {
    if (n == 0) return;
    rejectedFrames += n - 1;
    acceptFrame(false);
}

void MarkDataStale(bool on) {
    for (int c : kDataValues) ui::setDimmed(c, on);
    for (int c : kOutLeds) ui::setDimmed(c, on);
    for (int c : kMoreDataValues) ui::setDimmed(c, on);
}

void ShowNoFrame() {
    for (int c : kDataValues) ui::showNoNumber(c);
    for (int c : kOutLeds) ui::showNoNumber(c);
    for (int c : kMoreDataValues) ui::showNoNumber(c);
}

void ShowLinkClosed() { showStatus("LINK CLOSED: TRY TO CONNECT"); }

void SetPopupTimeout() {
    EndAcquisitionLoop();
    comecho = 0;
    NoteFailedExchange();
    if (TcpLinkClosed()) {
        ShowLinkClosed();  // not a silent sensor: the connection is gone
    } else {
        showStatus("TIMEOUT");
    }
    MarkDataStale(true);
    ShowChildPanelTab(1);
}

}  // namespace velmora
