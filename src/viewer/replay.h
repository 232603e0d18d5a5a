// Replaying a record file through the data page: each line goes into the frame variables
// and onto the screen by the same routines that show a frame of the live loop (SetPanelData,
// ShowGraph), so the displays, the colour field, the histories and the X/Y graph with the
// circles of the current teach table show it exactly as they showed the frame.
//
// A replay is an operation like GO: it runs inside the button that started it, as a loop
// that processes events between the lines, and it holds the exchange guard, so no exchange
// with the sensor starts while it runs (and it starts only when none runs). It ends at the
// last line, on its own STOP, on the main window's STOP and when the window closes (all of
// which clear poll). While it runs, both status displays name the file being shown.
//
// The file's lines are no measurements: while the replay runs, and after it until the sensor's
// next frame, the controls that record, capture or teach the frame variables refuse and say
// why. When it ends, the page shows the sensor's last frame again, greyed, with the charts as
// they were, or no number at all when no frame has come since the connection attempt.
#pragma once

#include <cstddef>

#include "viewer/record_reader.h"

namespace velmora {

class Replay {
public:
    enum Speed { Recorded = 0, TenTimes = 1, AsFastAsDrawn = 2 };

    // Shows lines [first, last] of `table` and returns when the replay has ended, after
    // `shown` was told of each line put on the page. `name` goes into the status displays.
    // False, after telling the operator, when an exchange with the sensor runs.
    using Shown = void (*)(void* context, size_t row);
    bool run(const RecordTable& table, size_t first, size_t last, const char* name, Shown shown,
             void* context);

    void setSpeed(Speed s) { speed_ = s; }
    Speed speed() const { return speed_; }
    void pause(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    void step() { steps_ = true; }  // while paused: the next line, then pause again
    void stop() { stopped_ = true; }
    bool running() const { return running_; }
    size_t row() const { return row_; }  // the line shown last

    // Seconds between line `row` and the next at the recorded pace. Lines written within one
    // second share it evenly; a new recording in the same file (a header between the two) or
    // a clock set back starts after one second.
    static double recordedGap(const RecordTable& t, size_t row);

private:
    void show(const RecordTable& t, size_t row);

    Speed speed_ = Recorded;
    bool paused_ = false, steps_ = false, stopped_ = false, running_ = false;
    size_t row_ = 0;
};

}  // namespace velmora
