// The data recorder (RECP): timed, endless, manual and triggered recording of frames into
// the record file, one tab-separated line per frame, while the graphs and displays follow.
#pragma once

#include <cstdint>

namespace velmora {

// ---- recorder state (recFileName is kept with the program's other paths) -------------------
extern uint16_t zeitint;   // recording interval, seconds (RECP_INTERVAL)
extern uint16_t anzwerte;  // values to record in timed mode with a count (RECP_COUNT)
extern uint16_t otcrec;    // values recorded so far: timed with a count, or this manual series
extern double recstart;    // timer() at the start of the current timed frame, seconds
// Lines of the current recording that did not reach the file (file missing, not writable,
// disk full). Counted from the start of each recording; a manual series counts per press.
extern uint32_t lostLines;

// Recording modes, the values of RECP_MODE.
enum RecordMode : int {
    kRecTimedCount = 0,
    kRecTimedEndless = 1,
    kRecManual = 2,
    kRecTriggered = 3
};

// Shows the controls of the mode on RECP_MODE and hides the others.
void InitRecordPanel();
// Takes interval and count from the panel, resets the counters and shows the recording time.
void CalcRecTime();
// The file dialogue: the chosen file becomes the record file (an existing one keeps its
// lines) and is tried at once; cancelling leaves none chosen. Nothing is written to it.
void SelRecFile();
// The next line written is the first of a recording: the header line goes before it.
// A recording, a manual series and a newly chosen file each start so.
void HeaderBeforeNextLine();
// Appends one line for the current frame variables, after the header when one is due;
// false when it could not be written (then nothing of it is in the file, and lostLines
// counts it).
bool ToFile();
// Tries whether lines can be appended to the record file now; when not, says so, naming
// the file and the reason, and returns false.
bool RecordFileWritable();
// Before a recording: with no record file, or one that lines cannot reach, says so and
// returns true, so nothing is asked of the sensor for lines that would be lost. `notDone`
// ends the no-file message ("nothing was recorded.").
bool RefuseUnwritableRecordFile(const char* notDone);
// The warning that the file must not be open elsewhere; the first line carries `blanks`
// trailing blanks, a different number before each kind of recording.
void WarnFileInUse(int blanks);
// Why the last line or header could not be written, as a sentence fragment.
const char* RecordFileError();
// A timed recording with its confirmation, warning and closing message. The caller sets
// poll to 1 before anything that looks at events, so a STOP pressed at once is kept;
// declined, poll goes back to 0.
void Record();
// The loop of a timed recording (modes 0 and 1), for as long as poll stays 1.
void RecordFrame();
// Waits for the end of the current interval with the window alive; STOP ends it.
void SlowDown();
// One line from the frame variables as they are, without asking the sensor; refused with
// a message while no frame has come from the sensor in this connection.
void RecordManually();
// The end of a recording: "File has been saved!" when every line reached the file (with how
// far a timed recording got and why, when it ended early), else how many were lost and where.
void ReportRecordingEnd();
// The loop of a triggered recording: the sensor sends, every whole frame becomes a line,
// for as long as poll stays 1 (set by the caller, as for Record()).
void TriggeredRecord();

}  // namespace velmora
