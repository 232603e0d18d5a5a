// ---- labels of both teach assistants' panels by calculation mode ------------------------------
#include "params/modes.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

// What a calculation mode calls things on TEACHP1; nullptr = leave as it is.
struct MeanPanelTexts {
    const char* columns[3];  // value and mean table columns 4..6
    const char* deltaXY;
    const char* deltaInt;
    const char* valueCto;
    const char* valueIto;
    const char* ctoWith;
    const char* itoWith;
    const char* ctoItems[3];
    const char* itoItems[3];  // all nullptr: unchanged
    bool intensityShown;
};

const MeanPanelTexts kMeanTexts[4] = {
    {{"X", "Y", "INT"},
     "d (X/Y)",
     "d INT",
     "VALUE CTO",
     "VALUE ITO",
     "TEACH CTO WITH",
     "TEACH ITO WITH",
     {"VALUE CTO", "d (X/Y)", "d (X/Y)+VALUE CTO"},
     {"VALUE ITO", "d INT", "d INT+VALUE ITO"},
     true},
    {{"s", "i", "M"},
     "d (s/i)",
     "d M",
     "VALUE siTO",
     "VALUE MTO",
     "TEACH siTO WITH",
     "TEACH MTO WITH",
     {"VALUE siTO", "d (s/i)", "d (s/i)+VALUE siTO"},
     {"VALUE MTO", "d M", "d M+VALUE MTO"},
     true},
    {{"X", "Y", "INT"},
     "d (X/Y/INT)",
     nullptr,
     "VALUE TOL",
     nullptr,
     "TEACH TOL WITH",
     nullptr,
     {"VALUE TOL", "d (X/Y/INT)", "d (X/Y/INT)+VALUE TOL"},
     {nullptr, nullptr, nullptr},
     false},
    {{"s", "i", "M"},
     "d (s/i/INT)",
     "d M",
     "VALUE TOL",
     nullptr,
     "TEACH TOL WITH",
     nullptr,
     {"VALUE TOL", "d (s/i/INT)", "d (s/i/INT)+VALUE TOL"},
     {nullptr, nullptr, nullptr},
     false},
};

void label(int control, const char* text) {
    if (text) ui::setLabel(control, text);
}

// Ring items 0..2 get new texts; their values and item 3 (NO CHANGE) stay.
void relabelItems(int ring, const char* const items[3]) {
    for (int i = 0; i < 3; ++i)
        if (items[i]) ui::setItemLabel(ring, i, items[i]);
}

void initMeanPanel(const MeanPanelTexts& t) {
    for (int c = 0; c < 3; ++c) {
        ui::setColumnLabel(TEACHP1_VALUES, c + 4, t.columns[c]);
        ui::setColumnLabel(TEACHP1_MEAN, c + 4, t.columns[c]);
    }
    label(TEACHP1_MAXDELTAXY, t.deltaXY);
    label(TEACHP1_MAXDELTAINT, t.deltaInt);
    label(TEACHP1_VALUECTO, t.valueCto);
    label(TEACHP1_VALUEITO, t.valueIto);
    label(TEACHP1_CTOWITH, t.ctoWith);
    label(TEACHP1_ITOWITH, t.itoWith);
    relabelItems(TEACHP1_CTOWITH, t.ctoItems);
    relabelItems(TEACHP1_ITOWITH, t.itoItems);
    ui::setVisible(TEACHP1_MAXDELTAINT, t.intensityShown);
    ui::setVisible(TEACHP1_ITOWITH, t.intensityShown);
    ui::setVisible(TEACHP1_VALUEITO, t.intensityShown);
}

// TEACHP2: graph titles, display labels and the colours that mark X and Y on the data page.
void initRecordPanel(bool si) {
    ui::setGraphLabel(TEACHP2_GRAPHXY, si ? "s/i" : "X/Y");
    ui::setGraphLabel(TEACHP2_GRAPHXINT, si ? "s/M" : "X/INT");
    ui::setGraphLabel(TEACHP2_GRAPHYINT, si ? "i/M" : "Y/INT");
    ui::setLabel(TEACHP2_X, si ? "s" : "X");
    ui::setLabel(TEACHP2_Y, si ? "i" : "Y");
    ui::setLabel(TEACHP2_INT, si ? "M" : "INT");
    ui::setLabelBackground(TEACHP2_X, si ? 0x00FF00 : 0xE0E0E0);
    ui::setValueBackground(TEACHP2_X, 0xFF0000);
    ui::setLabelBackground(TEACHP2_Y, si ? 0x80FFFF : 0xE0E0E0);
    ui::setValueBackground(TEACHP2_Y, si ? 0xFFFF00 : 0x00FF00);
}

}  // namespace

void InitTeachPanel() {
    paraEvalmode = uint16_t(ui::intValue(PARAP1_EVALMODE));
    const bool minDist = paraEvalmode == kEvalMinDist;  // the colour tolerance is fixed at 40
    ui::setDimmed(TEACHP1_CTOWITH, minDist);
    ui::setDimmed(TEACHP1_VALUECTO, minDist);
    if (paraCalcmode > 3) return;
    initMeanPanel(kMeanTexts[paraCalcmode]);
    initRecordPanel(paraCalcmode == 1 || paraCalcmode == 3);
}

}  // namespace velmora
