// ---- the recording loops: timed, manual and triggered ----------------------------------------
// The loops run inside the START buttons' callbacks and keep the window alive by handling
// events in every wait; STOP acts through the shared run flag poll. Waiting never spins:
// it blocks in the event loop until the next event or the end of the interval.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live.h"
#include "events/wait.h"
#include "link/auto_stream.h"
#include "link/exchange.h"
#include "link/frame_state.h"
#include "link/link_open.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/state.h"
#include "link/trace.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "recorder/frame_stream.h"
#include "recorder/missed_answers.h"
#include "recorder/recorder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kRunning = 0xFF0000, kIdle = 0xE0E0E0;  // START button colours
// Longest sleep of the triggered loop between two looks at the link. Bytes and clicks wake
// it at once; the bound only matters if a wake-up were ever missed.
constexpr double kTriggerIdleWait = 0.2;

// Why a timed recording ended, when it did not reach its count.
enum class RecordEnd {
    Stopped,     // poll cleared by the operator: a STOP button or F12
    Timeout,     // the sensor did not answer a data request in time
    LinkClosed,  // the TCP server hung up
};

uint32_t linesTried;  // lines the current recording has tried to write
FrameStream stream;   // the sensor's frames on their way in, during a triggered recording
bool triggered;       // the current (or last) recording is a triggered one
uint64_t autoBytes;   // bytes the sensor sent during the current triggered recording
RecordEnd recordEnd;  // why the current (or last) timed recording ended
// Frames of the current recording rejected: answers that are no data frame the sensor can
// send, or bytes of its own frames that could not be placed. None of them is in the file.
uint32_t framesRejected;
uint32_t streamRejectsNoted;  // of the stream's rejected frames, those counted so far

void startRecording(bool isTriggered) {
    lostLines = 0;
    linesTried = 0;
    triggered = isTriggered;
    autoBytes = 0;
    framesRejected = 0;
    recordEnd = RecordEnd::Stopped;  // unless the link ends it first
}

// A line of the end message that counts what is not in the file; nothing for none.
void appendCount(char* text, size_t size, const char* format, uint32_t n) {
    if (n == 0) return;
    const size_t used = std::strlen(text);
    std::snprintf(text + used, size - used, format, unsigned(n));
}

void endMessage(const char* title, const char* text) {
    char full[kPathSize + 512];
    std::snprintf(full, sizeof full, "%s", text);
    appendCount(full, sizeof full,
                "\n\nFRAMES REJECTED: %u (damaged frames from the sensor, not in the file).",
                framesRejected);
    if (!triggered)
        appendCount(full, sizeof full,
                    "\n\nMISSED ANSWERS: %u (intervals in which the sensor did not answer in "
                    "time, no line written).",
                    missedAnswers);
    ui::messagePopup(title, full);
}

// One frame from the frame variables to the graphs, the displays and the file.
void storeFrame() {
    SetPanelGraphData();
    SetPanelData();
    ShowGraph();
    ++linesTried;
    ToFile();
}

// "File has been saved!", and when a timed recording ended before its count (or an endless
// one for another reason than STOP, its normal end), how far it got and why: a recording
// cut short must not read like a whole one.
void reportSaved() {
    const int mode = ui::intValue(RECP_MODE);
    const bool short0 = mode == kRecTimedCount && linesTried < anzwerte;
    const bool broken1 = mode == kRecTimedEndless && recordEnd != RecordEnd::Stopped;
    if (triggered || !(short0 || broken1)) {
        endMessage("INFO!", "File has been saved!");
        return;
    }
    const char* why = "it was stopped with STOP.";
    if (recordEnd == RecordEnd::Timeout)
        why = "the sensor did not answer in time (TIMEOUT).";
    else if (recordEnd == RecordEnd::LinkClosed)
        why = "the sensor closed the connection (LINK CLOSED).";
    char text[200];
    if (short0)
        std::snprintf(text, sizeof text,
                      "File has been saved!\n\nThe recording ended after %u of %u values:\n%s",
                      unsigned(linesTried), unsigned(anzwerte), why);
    else
        std::snprintf(text, sizeof text,
                      "File has been saved!\n\nThe recording ended after %u value%s:\n%s",
                      unsigned(linesTried), linesTried == 1 ? "" : "s", why);
    endMessage("INFO!", text);
}

// "File has been saved!" only when the file holds every line; otherwise what was lost.
void reportRecordingEnd() {
    if (triggered && linesTried == 0) {
        // Nothing to save: say so rather than that a file was saved.
        char text[200];
        if (autoBytes == 0)
            std::snprintf(text, sizeof text,
                          "Nothing was recorded: no frame came from the sensor.");
        else
            std::snprintf(text, sizeof text,
                          "Nothing was recorded: %llu bytes came from the sensor, but no whole "
                          "frame whose place in the bytes was certain.",
                          static_cast<unsigned long long>(autoBytes));
        endMessage("ATTENTION!", text);
        return;
    }
    if (lostLines == 0) {
        reportSaved();
        return;
    }
    char text[kPathSize + 256];
    if (recFileName[0] == '\0') {
        std::snprintf(text, sizeof text,
                      "No record file is selected: %u of %u lines were not written.\n"
                      "Choose a record file with SELECT FILE.",
                      unsigned(lostLines), unsigned(linesTried));
    } else {
        std::snprintf(text, sizeof text,
                      "%u of %u lines could not be written to the record file\n%s\n(%s).",
                      unsigned(lostLines), unsigned(linesTried), recFileName, RecordFileError());
    }
    endMessage("ATTENTION!", text);
}

void setTimedControlsOperable(bool operable) {
    ui::setOperable(RECP_INTERVAL, operable);
    ui::setOperable(RECP_COUNT, operable);
    ui::setOperable(RECP_START, operable);
    ui::setButtonColor(RECP_START, operable ? kIdle : kRunning);
}

// Whatever has arrived from the sensor goes into the stream, as much as it has room for.
// A look that finds nothing tells the stream how long the line has been quiet.
void pullAutoFrames() {
    static unsigned char chunk[kLinkBufSize];
    bool any = false;
    for (;;) {
        const int room = stream.room() < kLinkBufSize ? stream.room() : kLinkBufSize;
        if (room <= 0) return;  // full: whether more waits is not known, so no quiet either
        const int n = ReadAutoStream(chunk, room);
        if (n <= 0) break;
        any = true;
        autoBytes += uint64_t(n);
        stream.push(chunk, n, ui::timer());
    }
    if (!any) stream.look(ui::timer());
}

// What the stream gave up since the last call goes to the rejected frames on the pages.
void noteStreamRejects() {
    if (stream.rejected() == streamRejectsNoted) return;
    NoteRejectedFrames(stream.rejected() - streamRejectsNoted);
    framesRejected += stream.rejected() - streamRejectsNoted;
    streamRejectsNoted = stream.rejected();
}

// Every frame whose place is certain is stored, in order.
void storeAutoFrames(double& c) {
    unsigned char frameBytes[frame::kBytes];
    while (stream.next(frameBytes)) {
        noteStreamRejects();                        // what was given up came before this frame
        if (traceOn) TraceFrame("RX", frameBytes);  // the sensor's own, unasked
        for (int i = 0; i < frame::kBytes; ++i) szReadBuf[i] = frameBytes[i];
        // Placed, and its values are ones the sensor can send; word 1 is its own affair.
        if (!AcceptAutoFrame()) continue;
        GetRxBufData();
        CopyDatatoVars();
        storeFrame();
        c += 1.0;
        ui::setValue(RECP_FRAMES, c);
    }
    noteStreamRejects();
}

}  // namespace

void Record() {
    if (!ui::confirmPopup("ATTENTION!",
                          "Are you sure, that you have selected the right file name?")) {
        EndAcquisitionLoop();
        return;
    }
    WarnFileInUse(34);
    setTimedControlsOperable(false);
    HeaderBeforeNextLine();
    RecordFrame();
    reportRecordingEnd();
    setTimedControlsOperable(true);
}

void RecordFrame() {
    otcrec = 0;
    CalcRecTime();
    startRecording(false);
    missedAnswers = 0;
    bool lateAnswerDue = false;  // a request went unanswered: its answer may still come
    double c = 0.0;
    if (ui::intValue(RECP_MODE) == kRecTimedEndless) ui::setValue(RECP_FRAMES, c);
    while (poll == 1) {
        recstart = ui::timer();
        order = frame::kDataFrame;
        FillTxBuf(frame::kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0) {
            const bool closed = TcpLinkClosed();
            // With KEEP GOING a silent interval is counted and the next one asks again.
            if (closed || !RideThroughMissedAnswer()) {
                recordEnd = closed ? RecordEnd::LinkClosed : RecordEnd::Timeout;
                SetPopupTimeout();  // clears poll: nothing written, no counter changes
            } else {
                // Ridden through, but still a failed exchange: until the next good frame the
                // last one is greyed and no control takes it as a new measurement.
                NoteFailedExchange();
                MarkDataStale(true);
                lateAnswerDue = true;
            }
        } else if (lateAnswerDue && !AnswerAloneOnTheLine(kLateAnswerQuiet)) {
            // Two answers back to back: the late one and this request's. Which is which the
            // bytes cannot say, so neither is a measurement.
            NoteRejectedFrames(1);
            ++framesRejected;
        } else if (!AcceptDataAnswer()) {  // no data answer: no line, no count; the next comes
            ++framesRejected;
        } else {
            lateAnswerDue = false;
            GetRxBufData();
            CopyDatatoVars();
            storeFrame();
            const int mode = ui::intValue(RECP_MODE);
            if (mode == kRecTimedCount) {
                ++otcrec;
                ui::setValue(RECP_RECORDED, otcrec);
                ui::setValue(RECP_REMAINING, anzwerte - otcrec);
                if (otcrec == anzwerte) EndAcquisitionLoop();
            } else if (mode == kRecTimedEndless) {
                c += 1.0;
                ui::setValue(RECP_FRAMES, c);
            }
        }
        SlowDown();
    }
}

void SlowDown() {
    tdiff = 0;
    while (zeitint > tdiff) {
        tdiff = ui::timer() - recstart;
        ui::processEvents();
        if (poll == 0) return;
        const double left = zeitint - (ui::timer() - recstart);
        if (left > 0) ui::waitForEvents(left + events::kWakeSlack);
    }
}

void RecordManually() {
    // The line is stamped with the time of the press: only the frame the sensor has just
    // sent may stand there, not a replayed line or the last frame before a failed exchange.
    if (RefuseUnlessFrameCurrent("the line was not recorded.")) return;
    startRecording(false);
    SetPanelGraphData();  // the data page's displays and charts belong to the live loop
    ++linesTried;
    ToFile();
    ++otcrec;
    ui::setValue(RECP_RECORDED, otcrec);
    if (lostLines == 0) return;
    char text[kPathSize + 160];
    if (recFileName[0] == '\0')
        std::snprintf(text, sizeof text,
                      "No record file is selected: the line was not written.\n"
                      "Choose a record file with SELECT FILE.");
    else
        std::snprintf(text, sizeof text,
                      "The line could not be written to the record file\n%s\n(%s).", recFileName,
                      RecordFileError());
    ui::messagePopup("ATTENTION!", text);
}

void TriggeredRecord() {
    startRecording(true);
    HeaderBeforeNextLine();
    stream.clear(ui::timer());
    streamRejectsNoted = 0;
    OpenAutoStream();  // clears what waits from before, so the first frame starts in step
    order = frame::kAutoSend;
    FillTxBuf(frame::kAutoSend, 1, 0, 0);
    SendRequest(kTcpWriteTimeoutMs);  // the sensor sends no echo to this one

    double c = 0.0;
    ui::setValue(RECP_FRAMES, c);
    while (poll == 1) {
        ui::processEvents();
        pullAutoFrames();
        storeAutoFrames(c);
        if (poll != 1) break;
        // Sleep until bytes or a click come, or until a quiet line would show where the
        // frame held last ends.
        double wait = kTriggerIdleWait;
        if (stream.settlesAt() >= 0)
            wait = std::clamp(stream.settlesAt() - ui::timer(), 0.0, kTriggerIdleWait);
        ui::waitForEvents(wait + events::kWakeSlack);
    }
    // Stopped: the frame that came last is placed by the pause behind it, so it is awaited
    // (a fraction of a second); what is still not placed then is counted as rejected.
    const double until = ui::timer() + 2 * FrameStream::kPause;
    for (;;) {
        const double settle = stream.settlesAt();
        // Placed, or the sensor is still sending.
        if (stream.pending() == 0 || settle < 0 || settle > until) break;
        const double left = settle - ui::timer();
        if (left > 0) ui::waitForEvents(left + events::kWakeSlack);
        pullAutoFrames();
        storeAutoFrames(c);
    }
    stream.finish();
    noteStreamRejects();
    CloseAutoStream();
}

// The closing message of a recording; the triggered recording's callback needs it too.
void ReportRecordingEnd() { reportRecordingEnd(); }

}  // namespace velmora
