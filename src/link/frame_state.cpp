// ---- what the frame variables hold -----------------------------------------------------------
#include "link/frame_state.h"

#include <cstdio>

#include "ui/toolkit.h"

namespace velmora {

FrameHeld frameHeld;

void NoteFrameTaken() { frameHeld = FrameHeld::Current; }

// Only a current frame becomes a failed one: no frame at all stays the reason the operator
// is told.
void NoteFailedExchange() {
    if (frameHeld == FrameHeld::Current) frameHeld = FrameHeld::Failed;
}

bool RefuseUnlessFrameCurrent(const char* consequence) {
    const char* why = "";
    const char* const what = "Press GO to receive frames.";
    switch (frameHeld) {
        case FrameHeld::Current:
            return false;
        case FrameHeld::None:
            // The frame variables hold zeros, or what another sensor sent before this
            // connection.
            why =
                "No data frame has been received from the sensor since the connection was "
                "made:\n";
            break;
        case FrameHeld::Failed:
            why =
                "The sensor's last exchange failed and no data frame has come since:\nthe "
                "values shown are its last frame, not a new measurement.\n";
            break;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%s%s %s", why, consequence, what);
    ui::messagePopup("ATTENTION!", text);
    return true;
}

}  // namespace velmora
