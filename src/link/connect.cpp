// ---- opening the serial port and the TCP connection from the window -----------------------
#include "link/connect.h"

#include "link/auto_stream.h"
#include "link/errors.h"
#include "link/frame_state.h"
#include "link/link_status.h"
#include "link/state.h"
#include "link/tcp_transport.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

void showLinkError() {
    ui::setValue(DATAP_STATUS, szStatus);
    ui::setValue(INTERFACEP_STATUS, szStatus);
}

// The line under the interface page's status: why the port or the server would not open.
void showOpenFailure(const char* text) {
    ui::setValue(INTERFACEP_CAUSE, text);
    ui::setVisible(INTERFACEP_CAUSE, text[0] != '\0');
}

}  // namespace

void InitRS232() {
    NoteConnectionAttempt();  // whatever answers now may be another sensor
    showOpenFailure("");
    if (OpenSerialLink() < 0) {
        showLinkError();
        // A number without a device is said by the device line already.
        const bool numberWithoutDevice = ret == comlink::kComInvalidPort && comDevice[0] == '\0';
        if (!numberWithoutDevice) showOpenFailure(openFailureText);
    }
}

void InitTCP_IP() {
    NoteConnectionAttempt();
    showOpenFailure("");
    ui::setWaitCursor(true);
    const int16_t code = OpenTcpLink(ClientTCPCB);
    ui::setWaitCursor(false);
    if (code < 0) {
        showLinkError();
        showOpenFailure(openFailureText);
    }
}

int ClientTCPCB(unsigned handle, int xType, int errCode, void* callbackData) {
    (void)handle;
    (void)errCode;
    (void)callbackData;
    switch (xType) {
        case comlink::kTcpEventDisconnect:
            // Forget the conversation before the pop-up: its dialog runs the event loop.
            NoteServerHangUp();
            ui::messagePopup("TCP Client", "Server has closed connection!");
            ShowLinkClosed();
            NoteFailedExchange();
            MarkDataStale(true);
            break;
        case comlink::kTcpEventDataReady:
            // The sensor's own frames: the auto-send reader takes them whole.
            if (!AutoStreamOpen()) ReceiveTcpAnswer();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace velmora
