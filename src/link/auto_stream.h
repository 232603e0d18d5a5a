// The sensor's unasked frames: in auto-send mode the sensor sends a frame at every trigger
// event. Over RS-232 they collect in the input queue; over TCP the receive callback, which
// otherwise drops bytes no exchange waits for, leaves them to this reader while it is open.
#pragma once

namespace velmora {

// Starts reading the sensor's own frames. Clears what is waiting from before.
void OpenAutoStream();
// Moves up to `max` bytes that have arrived to `dest` without waiting; returns how many.
int ReadAutoStream(unsigned char* dest, int max);
// Ends it: the TCP callback drops unasked bytes again, the serial queue is left as it is
// (the next exchange flushes it).
void CloseAutoStream();
// True while open; the TCP receive callback asks.
bool AutoStreamOpen();

}  // namespace velmora
