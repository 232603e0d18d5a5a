// KEEP GOING on the recorder page: a timed recording that rides through data requests the
// sensor left unanswered, counting them instead of ending.
#pragma once

#include <cstdint>

namespace velmora {

// Answers missed by the current (or last) timed recording and ridden through.
extern uint32_t missedAnswers;

// A data request of a timed recording went unanswered in time (the link still open). True,
// and counted, when KEEP GOING is on: the interval writes no line and the recording goes
// on. False when the miss ends the recording.
bool RideThroughMissedAnswer();

}  // namespace velmora
