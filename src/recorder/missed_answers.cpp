// ---- KEEP GOING: missed answers during a timed recording ---------------------------------
// A line that logs a shift unattended cannot afford to stop at one answer lost to a glitch.
// With KEEP GOING on, a data request that times out costs its interval and nothing more:
// no line, no count towards the values, no time-out reaction. A closed TCP connection is
// no glitch and still ends the recording; reconnecting would read the sensor's parameters
// into the pages, which a recording must not do behind the operator's back.
#include "recorder/missed_answers.h"

#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint32_t missedAnswers;

bool RideThroughMissedAnswer() {
    if (ui::intValue(RECP_KEEP_GOING) == 0) return false;
    ++missedAnswers;
    return true;
}

}  // namespace velmora
