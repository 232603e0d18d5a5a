// ---- what the frame variables hold -----------------------------------------------------------
#include "link/frame_state.h"

#include <cstdio>

#include "link/link_status.h"
#include "ui/toolkit.h"

namespace velmora {

FrameHeld frameHeld;

void NoteFrameTaken() { frameHeld = FrameHeld::Current; }

// Only a current frame becomes a failed one: no frame, or a replay since it, stays the
// reason the operator is told.
void NoteFailedExchange() {
    if (frameHeld == FrameHeld::Current) frameHeld = FrameHeld::Failed;
}

void NoteReplayStarts() { frameHeld = FrameHeld::Replaying; }

void NoteReplayEnded() { frameHeld = frameReceived ? FrameHeld::Replayed : FrameHeld::None; }

bool RefuseUnlessFrameCurrent(const char* consequence) {
    const char* why = "";
    const char* what = "Press GO to receive frames.";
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
                "values shown are its last frame, not a new measurement;\n";
            break;
        case FrameHeld::Replaying:
            why = "The displays show a record file being replayed, not the sensor:\n";
            what = "Stop the replay and press GO to receive frames.";
            break;
        case FrameHeld::Replayed:
            why =
                "No data frame has been received from the sensor since a record file was "
                "replayed:\nthe values shown are its last frame from before, not a new "
                "measurement;\n";
            break;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%s%s %s", why, consequence, what);
    ui::messagePopup("ATTENTION!", text);
    return true;
}

}  // namespace velmora
