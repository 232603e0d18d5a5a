// Whether the frame variables (dataR ... dataTrigger) hold the sensor's current measurement.
// They are shown, but also recorded (RECORD FRAME), captured (mean-value teach) and taught
// (TEACH DATA TO) as a measurement of the sensor, and for that only a frame the sensor has
// just sent will do: not a line of a record file that a replay put there, and not the last
// frame again once an exchange has failed after it, which looks the same on every press.
#pragma once

#include <cstdint>

namespace velmora {

// What the frame variables hold.
enum class FrameHeld : uint8_t {
    None,       // nothing of this sensor: no frame since the connection attempt
    Current,    // the sensor's last frame, and every exchange since went well
    Failed,     // the sensor's last frame, but an exchange failed after it
    Replaying,  // a line of a record file, put there by a running replay
    Replayed,   // the sensor's last frame again, put back after a replay showed a file
};
extern FrameHeld frameHeld;  // what the frame variables hold now

// A good frame of the sensor has come in: it is decoded into the frame variables next.
void NoteFrameTaken();
// An exchange failed (a time-out, a rejected answer, a closed link): the last frame stays
// shown, but it is no longer what the sensor measures.
void NoteFailedExchange();
// A replay starts to put a record file's lines into the frame variables.
void NoteReplayStarts();
// The replay has ended and put back the sensor's last frame, if there was one since the
// connection attempt; it is not a new measurement either.
void NoteReplayEnded();

// For a control that takes the frame variables as a new measurement: true, after telling the
// operator why and that `consequence` ("the line was not recorded."), when they hold none;
// false when the control may go ahead.
bool RefuseUnlessFrameCurrent(const char* consequence);

}  // namespace velmora
