// ---- the question before a calculation-mode change ------------------------------------------
#include "teach/calcmode_question.h"

#include <cstdio>

#include "params/modes.h"
#include "params/sensor_set.h"
#include "params/unsent_edits.h"
#include "params/variables.h"
#include "protocol/param_layout.h"
#include "teach/teach_rules.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kCalcmodeWord = 10;  // paraCalcmode in the parameter block

// The mode's name as the CALCMODE control lists it, or its plain number when no item has that
// value.
QString modeLabel(uint16_t mode) {
    for (int i = 0; i < ui::itemCount(PARAP1_CALCMODE); ++i)
        if (ui::itemValue(PARAP1_CALCMODE, i) == mode) return ui::itemLabel(PARAP1_CALCMODE, i);
    return QString::number(mode);
}

// The rows whose values the conversion changes. A row without a colour (its first four
// words 0) has nothing to lose, whatever the conversion writes into its unused word.
int convertedRows(uint16_t oldMode, uint16_t newMode, bool* rows) {
    int n = 0;
    for (int r = 0; r < kVectors; ++r) {
        uint16_t before[kTeachWords], after[kTeachWords];
        bool empty = true;
        for (int k = 0; k < kTeachWords; ++k) {
            // Table columns and rows count from 1, hence the + 1. Both arrays start equal, and the
            // conversion below works on `after` alone, so the table keeps its values while the
            // question is open.
            before[k] = after[k] = uint16_t(ui::cellValue(TTP_TABLE, k + 1, r + 1));
            if (k < 4 && before[k] != 0) empty = false;
        }
        ConvertTeachRow(oldMode, newMode, after);
        rows[r] = false;
        // One differing word is enough to mark the row. For an empty row the loop does not run and
        // the mark stays false; the bool then adds 0 or 1 to the count.
        for (int k = 0; k < kTeachWords && !empty; ++k) rows[r] |= before[k] != after[k];
        n += rows[r];
    }
    return n;
}

}  // namespace

// Tries the conversion on copies to learn which rows would change, compares the page values with
// sensorSet, and puts both findings into one question.
bool ConfirmCalcModeChange(uint16_t oldMode, uint16_t newMode) {
    bool rows[kVectors];
    const int n = convertedRows(oldMode, newMode, rows);
    char conversion[400];
    // So it is when no row holds a colour, or when the conversion leaves the filled rows as they
    // are.
    if (n == 0) {
        std::snprintf(conversion, sizeof conversion, "The teach table keeps its values.");
    } else {
        char rowText[200];
        DescribeTeachRows(rows, rowText, sizeof rowText);
        const char* verb = n == 1 ? "is" : "are";
        // The column names come from the mode that has those columns: going to a space mode they
        // are the old mode's, which disappear; otherwise they are the new mode's, which are filled
        // from TOL.
        if (IsSpaceMode(newMode))
            std::snprintf(conversion, sizeof conversion,
                          "%s %s converted: the intensity moves to the third column, %s becomes "
                          "TOL, %s is dropped.",
                          rowText, verb, TeachColumnName(oldMode, 3), TeachColumnName(oldMode, 5));
        else
            std::snprintf(conversion, sizeof conversion,
                          "%s %s converted: TOL becomes both %s and %s.", rowText, verb,
                          TeachColumnName(newMode, 3), TeachColumnName(newMode, 5));
    }

    // What goes along unsent besides the new mode itself (the rows as they stand now).
    uint16_t pages[layout::kParamWords];
    PagesAsBlock(pages);
    // With the sensor's own value in this word the comparison finds no difference there, so the
    // mode is not listed a second time as an unsent change.
    pages[kCalcmodeWord] = sensorSet[kCalcmodeWord];
    char unsent[600];
    char along[700] = "";
    // With nothing unsent, `along` stays empty and the sentence in the question closes right after
    // "RAM".
    if (DescribeUnsentChanges(pages, sensorSet, unsent, sizeof unsent, nullptr) > 0) {
        if (unsent[0] == 'R') unsent[0] = 'r';  // "rows 4 and 9 ..." within the sentence
        std::snprintf(along, sizeof along, ", among them changes not sent yet: %s", unsent);
    }

    char text[1600];
    // The conversion text takes at most 399 bytes and `along` at most 699, which leaves about 500
    // for the fixed words and the two labels. The temporary UTF-8 arrays live until the call has
    // returned, so their pointers stay valid while it formats.
    std::snprintf(text, sizeof text,
                  "CALCMODE changes from %s to %s.\n\n%s\n\nAll parameters of the pages then go "
                  "to the sensor's RAM%s.\n\nChange the calculation mode?",
                  modeLabel(oldMode).toUtf8().constData(), modeLabel(newMode).toUtf8().constData(),
                  conversion, along);
    // The answer is all that leaves this function; converting the rows and sending the parameters
    // is up to the caller.
    return ui::confirmPopup("ATTENTION!", text);
}

}  // namespace velmora
