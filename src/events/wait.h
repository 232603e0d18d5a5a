// Waiting in the event loop without spinning, and the monotonic seconds clock: what every
// wait for the sensor is made of, in the window and on the command line alike. QtCore only.
#pragma once

namespace events {

void processEvents();                   // handle what is pending, never blocks
void waitForEvents(double maxSeconds);  // block until an event arrives or the time passes
double timer();                         // monotonic seconds since the first call
void sleepSeconds(double seconds);      // pause without processing events
// Waits `seconds` while events are handled as they come, without spinning.
void pauseProcessingEvents(double seconds);

// The program is told to end (a signal): from then on every wait for the sensor ends at its
// next look instead of running out its time, so the end is not held by a silent sensor.
void requestEnd();
bool endRequested();

// Added to the last wait before a deadline, so that it ends just past it, not just before.
inline constexpr double kWakeSlack = 0.001;

}  // namespace events
