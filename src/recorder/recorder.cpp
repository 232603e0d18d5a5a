// ---- RECP: the recorder page, its modes, the recording time and the file selection ---------
#include "recorder/recorder.h"

#include <cstdio>

#include "common/globals.h"
#include "recorder/record_format.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint16_t zeitint;
uint16_t anzwerte;
uint16_t otcrec;
double recstart;
uint32_t lostLines;

namespace {

constexpr const char* kAttention = "ATTENTION!";

// Which controls each mode shows, modes 0..3.
struct ModeVisibility {
    int control;
    bool on[4];
};
const ModeVisibility kVisibility[] = {
    {RECP_INTERVAL, {true, true, false, false}},    {RECP_COUNT, {true, false, false, false}},
    {RECP_DAYS, {true, false, false, false}},       {RECP_HOURS, {true, false, false, false}},
    {RECP_MINUTES, {true, false, false, false}},    {RECP_SECONDS, {true, false, false, false}},
    {RECP_TIME_FRAME, {true, false, false, false}}, {RECP_REMAINING, {true, false, false, false}},
    {RECP_RECORDED, {true, false, true, false}},    {RECP_FRAMES, {false, true, false, true}},
    {RECP_START, {true, true, false, false}},       {RECP_STOP, {true, true, false, false}},
    {RECP_MANUAL, {false, false, true, false}},     {RECP_TRIG_START, {false, false, false, true}},
    {RECP_TRIG_STOP, {false, false, false, true}},  {RECP_KEEP_GOING, {true, true, false, false}},
};

// The chosen file becomes the record file; whether lines can reach it is known at once.
// The header is written with the first line recorded into it.
void useFile(const char* path) {
    std::snprintf(recFileName, sizeof recFileName, "%s", path);
    ui::setValue(RECP_FILE, recFileName);
    HeaderBeforeNextLine();
    RecordFileWritable();
}

}  // namespace

// The warning before a recording and after choosing an existing file; each place pads
// the first line with its own number of blanks.
void WarnFileInUse(int blanks) {
    char text[160];
    std::snprintf(text, sizeof text,
                  " Make sure, that the file is not opened by any other program.%*s\n Otherwise it "
                  "can not be saved.",
                  blanks, "");
    ui::messagePopup(kAttention, text);
}

void InitRecordPanel() {
    const int mode = ui::intValue(RECP_MODE);
    if (mode < 0 || mode > 3) return;
    for (const ModeVisibility& v : kVisibility) ui::setVisible(v.control, v.on[mode]);
}

void CalcRecTime() {
    zeitint = uint16_t(ui::intValue(RECP_INTERVAL));
    anzwerte = uint16_t(ui::intValue(RECP_COUNT));
    ui::setValue(RECP_RECORDED, 0);
    ui::setValue(RECP_REMAINING, anzwerte);
    const RecordTime t = RecordingTime(zeitint, anzwerte);
    ui::setValue(RECP_DAYS, double(t.days));
    ui::setValue(RECP_HOURS, t.hours);
    ui::setValue(RECP_MINUTES, t.minutes);
    ui::setValue(RECP_SECONDS, t.seconds);
}

void SelRecFile() {
    char path[kPathSize] = {};
    const ui::FileSelectResult r =
        ui::fileSelectPopup("RecordFile.dat", "*.dat", "FILENAME!", path, kPathSize);
    if (r == ui::FileNone) {
        ui::messagePopup(kAttention, "No filename was choosen! \nRecording will not be done! ");
        recFileName[0] = '\0';  // nothing is recorded until a file is chosen
        ui::setValue(RECP_FILE, recFileName);
        return;
    }
    if (r == ui::FileExisting) {
        if (!ui::confirmPopup(kAttention,
                              "File already exist! \nDo you want to select existing file?"))
            return;
        WarnFileInUse(36);
        // The file keeps what it holds: the earlier recordings are the operator's data. The
        // next recording starts after them, at its own header.
    }
    useFile(path);
}

}  // namespace velmora
