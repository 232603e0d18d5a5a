#include "params/modes.h"

#include "common/globals.h"
#include "common/live_graphs.h"
#include "common/navigation.h"
#include "common/page_controls.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kActiveRow = 0x008000;
constexpr int kInactiveRow = 0xFF0000;

constexpr const char* kMaxColWarning =
    " ATTENTION! \n \n MAXCOL-No. IS TOO HIGH \n DECREASE MAXCOL-No. OR SWITCH TO OUTMODE=BINARY";
constexpr const char* kGroupWarning =
    " ATTENTION! \n If OUTMODE=DIRECT HI or DIRECT LO: \n 5 groups are possible! GROUP 0,1,2,3,4. "
    "\n If OUTMODE=BINARY: \n 31 groups are possible. GROUP 0,1,2.....30.";

uint16_t readMode(int control) { return uint16_t(ui::intValue(control)); }

bool usesSi(uint16_t calcmode) { return calcmode == kCalcSiM || calcmode == kCalcSiMSpace; }

// The range of each coordinate (X or s, Y or i, INT or M), in the X/Y modes and in the s/i
// modes. Every plane spans the ranges of its two coordinates until a frame zooms it.
struct CoordinateRange {
    double lo, hi;
};
constexpr CoordinateRange kCoordinateRanges[2][3] = {
    {{0, 4096}, {0, 4096}, {0, 4096}},
    {{0, 10000}, {0, 4000}, {0, 1200}},
};

}  // namespace

void RefreshCalcMode() { paraCalcmode = readMode(PARAP1_CALCMODE); }

// While the LED is off the sliders show and send 0; the operator's values wait here and
// come back when the LED is switched on again. The sliders' dimming tells whether the page
// was already in OFF, so repeated calls in OFF keep what was saved.
void InitPowerMode() {
    static int savedPower1 = -1, savedPower2 = -1;
    paraLedmode = readMode(PARAP1_LEDMODE);
    const bool off = paraLedmode == 3;
    const bool wasOff = ui::isDimmed(PARAP1_POWER1);
    if (off && !wasOff) {
        savedPower1 = ui::intValue(PARAP1_POWER1);
        savedPower2 = ui::intValue(PARAP1_POWER2);
    }
    if (off) {
        ui::setValue(PARAP1_POWER1, 0);
        ui::setValue(PARAP1_POWER2, 0);
    } else if (wasOff) {
        // Values read from the sensor or a file meanwhile stand; only the zeros of OFF go.
        if (savedPower1 >= 0 && ui::intValue(PARAP1_POWER1) == 0)
            ui::setValue(PARAP1_POWER1, savedPower1);
        if (savedPower2 >= 0 && ui::intValue(PARAP1_POWER2) == 0)
            ui::setValue(PARAP1_POWER2, savedPower2);
        savedPower1 = savedPower2 = -1;
    }
    ui::setDimmed(PARAP1_POWER1, off);
    ui::setDimmed(PARAP1_POWER2, off);
}

void InitEvalMode() {
    RefreshCalcMode();
    paraEvalmode = readMode(PARAP1_EVALMODE);
    ui::setColumnLabelVisible(TTP_TABLE, 3, true);
    ui::setColumnLabelVisible(TTP_TABLE, 4, true);
    if (paraEvalmode == kEvalMinDist)  // no colour tolerance in MIN DIST
        ui::setColumnLabelVisible(TTP_TABLE, paraCalcmode <= kCalcSiM ? 3 : 4, false);

    if (paraEvalmode <= kEvalMinDist) {
        for (int led : kOutLeds) ui::setVisible(led, false);
        ui::setVisible(DATAP_DELTAC, true);
        ui::setVisible(DATAP_COLNO, true);
        const int undim[] = {PARAP1_MAXCOLNO, PARAP1_OUTMODE, PARAP2_COLORGROUPS, PARAP2_GROUPTABLE,
                             PARAP2_GROUPRESET};
        for (int c : undim) ui::setDimmed(c, false);
        SetDispNames();
    } else if (paraEvalmode == kEvalCol5) {
        // COL5 puts the colour number on the five outputs: no groups, five rows, binary.
        ui::setVisible(DATAP_COLNO, false);
        ui::setVisible(DATAP_DELTAC, false);
        for (int led : kOutLeds) ui::setVisible(led, true);
        ui::setValue(PARAP2_COLORGROUPS, 0);
        ui::setDimmed(PARAP2_COLORGROUPS, true);
        ui::setDimmed(PARAP2_GROUPTABLE, true);
        ui::setDimmed(PARAP2_GROUPRESET, true);
        ui::setVisible(DATAP_GROUP, false);
        ui::hidePanel(grpbigpanel);
        ui::setValue(PARAP1_MAXCOLNO, anzOut);
        ui::setValue(PARAP1_OUTMODE, 1);
        ui::setDimmed(PARAP1_MAXCOLNO, true);
        ui::setDimmed(PARAP1_OUTMODE, true);
        InitMaxVecNo();
        SetDispNames();
    }
}

namespace {

struct Names {
    const char* columns[5];
    const char* sources[3];
    const char* graphs[3];  // nullptr: the 3-sides view is hidden
};
const Names kNames[4] = {
    {{"X", "Y", "CTO", "INT", "ITO"}, {"X/Y", "INT", "X/Y INT"}, {nullptr, nullptr, nullptr}},
    {{"s", "i", "siTO", "M", "MTO"}, {"s/i", "M", "s/i M"}, {nullptr, nullptr, nullptr}},
    {{"X", "Y", "INT", "TOL", ""}, {"X/Y", "INT", "X/Y/INT"}, {"X/Y", "X/INT", "Y/INT"}},
    {{"s", "i", "M", "TOL", ""}, {"s/i", "M", "s/i/M"}, {"s/i", "s/M", "i/M"}},
};

}  // namespace

const char* TeachColumnName(uint16_t calcmode, int column) {
    if (calcmode > 3 || column < 1 || column > 5) return "";
    return kNames[calcmode].columns[column - 1];
}

void InitCalcMode() {
    RefreshCalcMode();
    if (paraCalcmode > 3) return;
    const Names& n = kNames[paraCalcmode];
    for (int c = 0; c < 5; ++c) ui::setColumnLabel(TTP_TABLE, c + 1, n.columns[c]);
    for (int i = 0; i < 3; ++i) ui::setItemLabel(DATAP_SOURCE, i + 1, n.sources[i]);
    if (n.graphs[0]) {
        int g = 0;
        for (const LiveGraph& graph : kLiveGraphs)
            if (graph.sidesView) ui::setGraphLabel(graph.control, n.graphs[g++]);
        ui::showPanel(p3sidesview);
    } else {
        ui::hidePanel(p3sidesview);
    }
}

void SetDispNames() {
    uint16_t mode = readMode(PARAP1_CALCMODE);
    if (mode > 3) return;
    const bool si = usesSi(mode);
    ui::setLabel(DATAP_X, si ? "s" : "X");
    ui::setLabel(DATAP_Y, si ? "i" : "Y");
    ui::setLabel(DATAP_INT, si ? "M" : "INT");
    ui::setLabelBackground(DATAP_X, si ? 0x00FF00 : 0xE0E0E0);
    ui::setLabelBackground(DATAP_Y, si ? 0x80FFFF : 0xE0E0E0);
    ui::setValueBackground(DATAP_X, 0xFF0000);
    ui::setValueBackground(DATAP_Y, si ? 0xFFFF00 : 0x00FF00);

    // The old circles and points belong to the other coordinates.
    for (const LiveGraph& graph : kLiveGraphs)
        if (graph.teachDrawn) ui::deletePlots(graph.control);

    const CoordinateRange* r = kCoordinateRanges[si ? 1 : 0];
    for (const LiveGraph& p : kLiveGraphs)
        if (IsPlane(p)) ui::setAxisRange(p.control, r[p.x].lo, r[p.x].hi, r[p.y].lo, r[p.y].hi);
    ui::setYRange(DATAP_CHART_INT, r[2].lo, r[2].hi);
    ui::setTraceName(DATAP_CHART_INT, 0, si ? "M" : "INT");
    double y0 = 0, y1 = 100;
    ui::axisRange(DATAP_GRAPH_INTBAND, nullptr, nullptr, &y0, &y1);
    ui::setAxisRange(DATAP_GRAPH_INTBAND, r[2].lo, r[2].hi, y0, y1);

    ui::setLabel(GRAPHP_X, si ? "s" : "X");
    ui::setLabel(GRAPHP_Y, si ? "i" : "Y");
    ui::setLabel(GRAPHP_INT, si ? "M" : "INT");
    ui::setItemLabel(GRAPHP_SIGNAL, 3, si ? "s" : "X");
    ui::setItemLabel(GRAPHP_SIGNAL, 4, si ? "i" : "Y");
    ui::setItemLabel(GRAPHP_SIGNAL, 5, si ? "M" : "INT");
}

void InitExteach() {
    paraLedmode = readMode(PARAP1_LEDMODE);
    paraExteach = readMode(PARAP1_EXTEACH);
    if (paraExteach == 0) {
        // The external triggers come back once, however often external teach is switched off.
        if (ui::itemCount(PARAP1_TRIGGER) <= 2) {
            static const char* const kExt[4] = {"EXT1", "EXT2", "EXT3", "EXT4"};
            for (int i = 0; i < 4; ++i) ui::insertItem(PARAP1_TRIGGER, 2 + i, kExt[i], 2 + i);
        }
    } else if (paraExteach == 1 || paraExteach == 2) {
        if (ui::intValue(PARAP1_TRIGGER) >= 2) ui::setValue(PARAP1_TRIGGER, 0);
        if (ui::itemCount(PARAP1_TRIGGER) >= 3) ui::deleteItems(PARAP1_TRIGGER, 2, -1);
    }
}

void InitTrigger() {
    paraTrigger = readMode(PARAP1_TRIGGER);
    if (paraTrigger == 0) {
        ui::setDimmed(PARAP1_EXTEACH, false);
        ui::setVisible(DATAP_TRIGGER, false);
    } else if (paraTrigger == 1) {
        ui::setDimmed(PARAP1_EXTEACH, false);
        ui::setVisible(DATAP_TRIGGER, true);
    } else if (paraTrigger <= 5) {
        // External teach needs the trigger input, which the external triggers take.
        ui::setValue(PARAP1_EXTEACH, 0);
        ui::setDimmed(PARAP1_EXTEACH, true);
        ui::setVisible(DATAP_TRIGGER, true);
    }
}

void InitColorGroups() {
    paraColorGroup = readMode(PARAP2_COLORGROUPS);
    if (paraColorGroup == 0) {
        ui::setVisible(DATAP_GROUP, false);
        ui::hidePanel(grpbigpanel);
    } else if (paraColorGroup == 1) {
        ui::setVisible(DATAP_GROUP, true);
    }
}

void ShowGroupWarning() { ui::messagePopup("INFO!", kGroupWarning); }

void InitMaxVecNo() {
    paraMaxVecNo = readMode(PARAP1_MAXCOLNO);
    paraOutmode = readMode(PARAP1_OUTMODE);
    paraColorGroup = readMode(PARAP2_COLORGROUPS);
    const int n = paraMaxVecNo;
    for (int k = 1; k <= 31; ++k) {
        int rgb = k <= n ? kActiveRow : kInactiveRow;
        ui::setRowLabelColor(TTP_TABLE, k, rgb);
        ui::setRowLabelColor(TAP_TABLE, k, rgb);
        ui::setRowLabelColor(PARAP2_GROUPTABLE, k, rgb);
        ui::setRowLabelColor(PARAP2_HOLDTABLE, k + 1, rgb);
        // The failure-state row turns green with the first active row and then stays so.
        if (k <= n) ui::setRowLabelColor(PARAP2_HOLDTABLE, k, kActiveRow);
    }

    if (n > anzOut && paraOutmode != 1 && paraColorGroup == 0)
        ui::messagePopup("INFO!", kMaxColWarning);

    if (paraOutmode != 1 && paraColorGroup == 1) {
        for (int r = 1; r <= 31; ++r) {
            if (ui::cellValue(PARAP2_GROUPTABLE, 1, r) > anzOut - 1) {
                ShowChildPanelTab(4);
                ShowGroupWarning();
                break;  // one warning, however many rows exceed
            }
        }
    }
}

}  // namespace velmora
