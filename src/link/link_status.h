// What the status displays say about the link, and whether the data page's values are
// current. A time-out, a closed connection or an answer that is no data frame marks them
// stale; the next good frame or identification makes them current again. Before the first
// frame of a connection there are no values at all.
#pragma once

#include <cstdint>

#include "link/link_open.h"

namespace velmora {

extern uint32_t rejectedFrames;  // answers to data requests rejected since the last good one
// A data frame (a good answer to a data request, or a frame the sensor sent on its own)
// has come in since the last connection attempt: only then do the data variables hold a
// measurement of the sensor at the other end.
extern bool frameReceived;
// Connection attempts since start-up. Each may reach another sensor: what was read from the
// sensor under an earlier count may not be this sensor's.
extern uint32_t connectionAttempts;

// A new connection attempt: no frame from this sensor yet, and connectionAttempts counts it. The
// colour number and group displays (data page and big windows) show no number until the first frame
// is shown.
void NoteConnectionAttempt();
// Shows the sensor's identification in both status displays; the link is well again.
void ShowIdentificationStatus();
// Tests the answer in szReadBuf to a data request (IsDataAnswer: order 5, values the
// sensor can send, nothing behind it in the same arrival). A good one makes the page
// current again; a bad one is counted and the count shown in both status displays.
// Returns whether the frame may be used.
bool AcceptDataAnswer();
// Tests a frame the sensor sent on its own (automatic sending): the answer word and values
// the sensor can send; what word 1 holds there is the sensor's affair. Otherwise as above.
bool AcceptAutoFrame();
// Frames of the sensor's own that could not be placed in the bytes: counted and shown as
// rejected answers are.
void NoteRejectedFrames(uint32_t n);
// The frame's values (data page, big windows, mean-value teach panel) no longer come from
// the sensor (greyed) or do again.
void MarkDataStale(bool stale);
// The frame's numeric displays show no number: there is no frame of this sensor to show.
void ShowNoFrame();
// Both status displays say that the TCP link is closed and how to reopen it.
void ShowLinkClosed();

}  // namespace velmora
