// ---- TEACHP1: the mean-value teach --------------------------------------------------------
// The panel is the record: the captured rows live in its values table, the counter is the
// number of rows in use. The means and deviations are recomputed from the table after
// every change, so an edited cell counts at once.
#include "assist/mean_teach_math.h"
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "params/modes.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint16_t meanr, meang, meanb;
// CalcMeanValues fills these before it calls CalcMaxDelta, which measures the rows against them.
uint16_t meanx, meany, meanint;

namespace {

uint16_t rows[kCaptureRows][kCaptureCols];  // the table's rows in use, read for a computation

// Clamps before converting, since a double outside the range of uint16_t has no defined
// conversion; fractions are cut off. So 70000 gives 65535, -3 gives 0 and 12.9 gives 12.
uint16_t word(double v) { return v <= 0 ? 0 : v >= 65535 ? 65535 : uint16_t(v); }

// The count comes from a panel control, so it is held to 0..kCaptureRows; readRows would otherwise
// write past the end of `rows`.
int capturedCount() {
    const int n = ui::intValue(TEACHP1_COUNTER);
    return n < 0 ? 0 : n > kCaptureRows ? kCaptureRows : n;
}

// Returns the number of rows read. Entries of `rows` beyond it keep what an earlier call left, so
// callers must pass the count on. Table cells are addressed column first and from 1, hence the + 1
// on both.
int readRows() {
    const int n = capturedCount();
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < kCaptureCols; ++c)
            rows[k][c] = word(ui::cellValue(TEACHP1_VALUES, c + 1, k + 1));
    return n;
}

void clearRow(int row) {
    for (int c = 1; c <= kCaptureCols; ++c) ui::setCell(TEACHP1_VALUES, c, row, 0.0);
}

}  // namespace

void CaptureFrame() {
    int n = ui::intValue(TEACHP1_COUNTER);
    // With a full table the count steps back by one first, so a further capture overwrites the
    // last row and the counter stays at kCaptureRows.
    if (n > kCaptureRows - 1) n = kCaptureRows - 1;
    ++n;
    // The counter must be set before CalcMeanValues runs, which takes the number of rows from it.
    ui::setValue(TEACHP1_COUNTER, n);
    ui::setActiveCell(TEACHP1_VALUES, 1, n);
    const uint16_t v[kCaptureCols] = {dataR, dataG, dataB, dataX, dataY, dataINT};
    for (int c = 0; c < kCaptureCols; ++c) ui::setCell(TEACHP1_VALUES, c + 1, n, v[c]);
    CalcMeanValues();
}

void UndoCapture() {
    int n = ui::intValue(TEACHP1_COUNTER);
    if (n > 0) --n;
    ui::setValue(TEACHP1_COUNTER, n);
    // Row n - 5 becomes the active one, but never one above the first: undoing capture 12 leaves n
    // = 11 and goes to row 6, while n = 4 goes to row 1.
    ui::setActiveCell(TEACHP1_VALUES, 1, n - 5 > 1 ? n - 5 : 1);
    // Row n + 1 is the capture just dropped. At a count of 0 this merely clears row 1 again.
    if (n + 1 <= kCaptureRows) clearRow(n + 1);
    CalcMeanValues();
}

void ResetTeachMeanPanelTable() {
    ui::setValue(TEACHP1_COUNTER, 0);
    for (int r = 1; r <= kCaptureRows; ++r) clearRow(r);
    ui::setActiveCell(TEACHP1_VALUES, 1, 1);
    for (int c = 1; c <= kCaptureCols; ++c) ui::setCell(TEACHP1_MEAN, c, 1, 0.0);
    ui::setValue(TEACHP1_MAXDELTAXY, 0);
    ui::setValue(TEACHP1_MAXDELTAINT, 0);
}

void CalcMeanValues() {
    const int n = readRows();
    // Without rows there is nothing to average, so the panel gets zeros and ColumnMeans is never
    // called with a count of 0.
    if (n == 0) {
        for (int c = 1; c <= kCaptureCols; ++c) ui::setCell(TEACHP1_MEAN, c, 1, 0.0);
        ui::setValue(TEACHP1_MAXDELTAXY, 0);
        ui::setValue(TEACHP1_MAXDELTAINT, 0);
        return;
    }
    uint16_t m[kCaptureCols];
    ColumnMeans(rows, n, m);
    meanr = m[0], meang = m[1], meanb = m[2], meanx = m[3], meany = m[4], meanint = m[5];
    for (int c = 0; c < kCaptureCols; ++c) ui::setCell(TEACHP1_MEAN, c + 1, 1, m[c]);
    CalcMaxDelta();
}

void CalcMaxDelta() {
    RefreshCalcMode();
    const int n = readRows();
    const MaxDeltas d = LargestDeviations(rows, n, meanx, meany, meanint, paraCalcmode);
    ui::setValue(TEACHP1_MAXDELTAXY, d.xy);
    ui::setValue(TEACHP1_MAXDELTAINT, d.intensity);
}

void TeachToTable() {
    RefreshCalcMode();
    paraEvalmode = uint16_t(ui::intValue(PARAP1_EVALMODE));
    uint16_t mean[kCaptureCols];
    // The means are taken from the panel's cells, so the values on display are the ones taught.
    for (int c = 0; c < kCaptureCols; ++c) mean[c] = word(ui::cellValue(TEACHP1_MEAN, c + 1, 1));
    const uint16_t dXY = word(ui::value(TEACHP1_MAXDELTAXY));
    const uint16_t dInt = word(ui::value(TEACHP1_MAXDELTAINT));
    const uint16_t typedCto = word(ui::value(TEACHP1_VALUECTO));
    const uint16_t typedIto = word(ui::value(TEACHP1_VALUEITO));
    const int r = ui::intValue(TEACHP1_ROWNO);
    // The row number on the panel counts from 0, the table's rows from 1.
    const int row = r + 1;
    const bool space = paraCalcmode == 2 || paraCalcmode == 3;
    const bool plane = paraCalcmode == 0 || paraCalcmode == 1;
    const bool minDist = paraEvalmode == kEvalMinDist;

    // Where the row's present tolerances stand. Modes 0 and 1 use columns 3 and 5 with the
    // intensity between them; modes 2 and 3 have the intensity in column 3 and a single tolerance
    // in column 4.
    const int ctoCol = space ? 4 : 3, itoCol = space ? 4 : 5;
    // Both tolerances are chosen before any cell is written, because the row's present values are
    // among the inputs.
    const uint16_t cto = ChosenTolerance(ui::intValue(TEACHP1_CTOWITH), typedCto, dXY,
                                         word(ui::cellValue(TTP_TABLE, ctoCol, row)));
    const uint16_t ito = ChosenTolerance(ui::intValue(TEACHP1_ITOWITH), typedIto, dInt,
                                         word(ui::cellValue(TTP_TABLE, itoCol, row)));

    ui::setCell(TTP_TABLE, 1, row, mean[3]);
    ui::setCell(TTP_TABLE, 2, row, mean[4]);
    if (plane) {
        // Under kEvalMinDist a fixed 40 takes the place of the chosen tolerance; the intensity
        // tolerance in column 5 is still written as chosen.
        ui::setCell(TTP_TABLE, 3, row, minDist ? 40 : cto);
        ui::setCell(TTP_TABLE, 4, row, mean[5]);
        ui::setCell(TTP_TABLE, 5, row, ito);
    } else if (space) {
        ui::setCell(TTP_TABLE, 3, row, mean[5]);
        ui::setCell(TTP_TABLE, 4, row, minDist ? 40 : cto);
    }
    // Stops at the last row: with anzVec at 31, row number 29 moves on to 30, and 30 stays.
    if (ui::intValue(TTP_AUTOINC) == 1 && r < anzVec - 1) ui::setValue(TEACHP1_ROWNO, r + 1);
}

}  // namespace velmora
