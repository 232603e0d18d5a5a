// ---- colour teach table
// --------------------------------------------------------------------------
#include "teach/teach_table.h"

#include "common/globals.h"
#include "common/live_graphs.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "teach/table_attributes.h"
#include "teach/teach_rules.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

// r and c count from 0 while the grid's cells count from 1, so word 0 of row 0 lands in cell (1,
// 1).
void writeRowToGrid(int r, const uint16_t* w, int words) {
    for (int c = 0; c < words; ++c) ui::setCell(TTP_TABLE, c + 1, r + 1, w[c]);
}

}  // namespace

void TeachDataTo() {
    dataX = uint16_t(ui::intValue(DATAP_X));
    dataY = uint16_t(ui::intValue(DATAP_Y));
    const int r = ui::intValue(TTP_NO);

    // Both modes must be current before TeachRowTail, which picks the tolerances and the number of
    // words by them.
    RefreshCalcMode();
    paraEvalmode = uint16_t(ui::intValue(PARAP1_EVALMODE));

    // The grid is the working copy: start from what it shows, so an unused column stays.
    uint16_t row[kTeachWords];
    for (int c = 0; c < kTeachWords; ++c) row[c] = uint16_t(ui::cellValue(TTP_TABLE, c + 1, r + 1));
    row[0] = dataX;
    row[1] = dataY;
    // TeachRowTail runs as an argument, so the row is filled before writeRowToGrid reads it; in
    // mode 2 it returns 4 and the fifth cell is not rewritten.
    writeRowToGrid(r, row, TeachRowTail(paraCalcmode, paraEvalmode, dataINT, row));

    // The selector stops at anzVec - 1. r still names the taught row, so the colour below goes
    // there and not to the next row.
    if (ui::intValue(TTP_AUTOINC) == 1 && r < anzVec - 1) ui::setValue(TTP_NO, r + 1);

    if (ui::intValue(TAP_COLORMODE) == 1)
        ApplyRowColor(r, rgbcolor);  // automatic indicator colours
}

void ApplyFromAll() {
    EndAcquisitionLoop();
    GetPanelValues();
    InitGraphs();
    for (int i = 0; i < kVectors; ++i) DrawToleranceCircles(DATAP_GRAPH_XY, i);
}

void ResetTable() {
    ui::setValue(TTP_NO, 0);
    ui::setValue(TEACHP1_ROWNO, 0);
    ui::setValue(TEACHP2_ROWNO, 0);
    for (int r = 1; r <= kVectors; ++r)
        for (int c = 1; c <= kTeachWords; ++c) ui::setCell(TTP_TABLE, c, r, 1.0);
    for (const LiveGraph& graph : kLiveGraphs)
        if (graph.teachDrawn) ui::deletePlots(graph.control);
}

void SortTableTolerance() {
    const uint16_t oldMode = paraCalcmode;  // still the mode before the operator's change
    GetPanelValues();
    bool converted = false;
    // The |= calls ConvertTeachRow for every row; a short-circuiting || would stop converting
    // after the first changed one.
    for (int r = 0; r < kVectors; ++r)
        converted |= ConvertTeachRow(oldMode, paraCalcmode, paraTeachTable[r]);
    if (!converted) return;
    for (int r = 0; r < kVectors; ++r) writeRowToGrid(r, paraTeachTable[r], kTeachWords);
}

}  // namespace velmora
