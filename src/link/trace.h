// The frame trace: every request sent and every answer received, one line each, with every
// time-out and disconnect as a line of its own, appended to a file for whoever diagnoses a
// link. A line is
//     <ms>\t<what>\t<link>\t<detail>\n
// <ms> the system's monotonic clock in milliseconds (three decimals), so traces of two
// programs on one machine line up; <what> TX, RX, TIMEOUT, DISCONNECT, BAD-ANSWER, OPEN;
// <link> "tcp HOST:PORT" or "serial DEVICE BAUD"; <detail> for TX and RX the 36 bytes in hex.
// Every line is flushed as it is written. Off, tracing costs one test of traceOn where a
// frame passes. Pure code: stdio only.
#pragma once

#include <cstdint>

namespace velmora {

extern bool traceOn;  // true while a trace file is open

// Opens (creates or appends to) the trace file. False with errno set when it cannot be.
bool OpenTrace(const char* path);
void CloseTrace();
// The link the following lines name; set when a link is opened.
void SetTraceLink(const char* name);

// One line for 36 bytes that went out ("TX") or came in ("RX").
void TraceFrame(const char* what, const unsigned char* bytes);
// One line for an event with a free text.
void TraceEvent(const char* what, const char* detail);
// Writes the TIMEOUT line of a wait that ended with `got` of the 36 bytes after `seconds`.
void TraceTimeout(uint16_t order, int32_t got, double seconds);

}  // namespace velmora
