/*
 * Copies parameter values between the on-screen controls and the variables, in both directions.
 * Both directions walk one list of control and variable pairs, so a pair added there is read as
 * well as shown. The group, hold and teach tables go cell by cell, with the same row offsets both
 * ways.
 */
#include "params/panel_values.h"

#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

struct Binding {
    int control;
    uint16_t* var;
};

// The parameter controls and the variables they hold.
const Binding kControls[] = {
    {PARAP1_POWER1, &paraPower1},     {PARAP1_POWER2, &paraPower2},
    {PARAP1_LEDMODE, &paraLedmode},   {PARAP1_GAIN, &paraGain},
    {PARAP1_AVERAGE, &paraAverage},   {PARAP1_INTEGRAL, &paraIntegral},
    {PARAP1_MAXCOLNO, &paraMaxVecNo}, {PARAP1_OUTMODE, &paraOutmode},
    {PARAP1_INTLIM, &paraIntlim},     {PARAP1_EVALMODE, &paraEvalmode},
    {PARAP1_CALCMODE, &paraCalcmode}, {PARAP1_EXTEACH, &paraExteach},
    {PARAP1_TRIGGER, &paraTrigger},   {PARAP2_COLORGROUPS, &paraColorGroup},
};

// Clamps before the cast, so -3 gives 0 and 70000 gives 65535 instead of wrapping; a fraction is
// cut off.
uint16_t word(double v) {
    if (v < 0) return 0;
    if (v > 65535) return 65535;
    return uint16_t(v);
}

}  // namespace

void GetPanelValues() {
    for (const Binding& b : kControls) *b.var = word(ui::value(b.control));
    // Row 1 of the hold table belongs to paraHold255, so vector 0 has its hold in row 2 but its
    // group in row 1.
    paraHold255 = word(ui::cellValue(PARAP2_HOLDTABLE, 1, 1));
    for (int r = 0; r < kVectors; ++r) {
        paraGroupBuf[r] = word(ui::cellValue(PARAP2_GROUPTABLE, 1, r + 1));
        paraHoldBuf[r] = word(ui::cellValue(PARAP2_HOLDTABLE, 1, r + 2));
        for (int k = 0; k < kTeachWords; ++k)
            paraTeachTable[r][k] = word(ui::cellValue(TTP_TABLE, k + 1, r + 1));
    }
}

// Sets values only. The ring items must already fit them, which is why ReadParaFromFile runs
// InitExteach first.
void SetPanelValues() {
    for (const Binding& b : kControls) ui::setValue(b.control, *b.var);
    ui::setCell(PARAP2_HOLDTABLE, 1, 1, paraHold255);
    for (int r = 0; r < kVectors; ++r) {
        ui::setCell(PARAP2_GROUPTABLE, 1, r + 1, paraGroupBuf[r]);
        ui::setCell(PARAP2_HOLDTABLE, 1, r + 2, paraHoldBuf[r]);
        for (int k = 0; k < kTeachWords; ++k)
            ui::setCell(TTP_TABLE, k + 1, r + 1, paraTeachTable[r][k]);
    }
}

}  // namespace velmora
