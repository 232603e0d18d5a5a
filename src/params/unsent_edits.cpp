// ---- page values the sensor has not received -------------------------------------------------
#include "params/unsent_edits.h"

#include <cstdio>
#include <cstring>

#include "params/block.h"
#include "params/panel_values.h"
#include "params/sensor_set.h"
#include "params/variables.h"
#include "protocol/param_layout.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kHalves = 2;  // the first exchanges of a write: general words 0..14, 15..29

}  // namespace

void PagesAsBlock(uint16_t* block) {
    // Reading the pages goes through the variables; they are put back as they were, since
    // some routines rely on them still holding what was read or sent last (the calculation
    // mode before the operator's change among them).
    uint16_t saved[layout::kParamWords];
    PackParaVars(saved);
    GetPanelValues();
    PackParaVars(block);
    UnpackParaVars(saved);
}

void NotePagesAsSensorSet() { PagesAsBlock(sensorSet); }

void NoteSensorSetRead() { PackParaVars(sensorSet); }

void NoteSensorSetSent(int echoed) {
    for (int half = 0; half < kHalves && half < echoed; ++half) {
        const int from = half * layout::kHalfWords;
        std::memcpy(sensorSet + from, pp + from, layout::kHalfWords * sizeof(uint16_t));
    }
    for (int r = 0; r < layout::kRows && r < echoed - kHalves; ++r) {
        const int from = layout::rowWord(r);
        std::memcpy(sensorSet + from, pp + from, layout::kRowWords * sizeof(uint16_t));
    }
}

UnsentEdits AskAboutUnsentEdits() {
    uint16_t pages[layout::kParamWords];
    PagesAsBlock(pages);
    char items[600];
    bool plural = false;
    if (DescribeUnsentChanges(pages, sensorSet, items, sizeof items, &plural) == 0)
        return UnsentEdits::Discard;
    char text[800];
    std::snprintf(text, sizeof text,
                  "%s %s changes not sent to the sensor.\n\n"
                  "Discard them and take the sensor's values?\n"
                  "No keeps them on the pages; SEND writes them to the sensor.",
                  items, plural ? "hold" : "holds");
    return ui::confirmPopup("ATTENTION!", text) ? UnsentEdits::Discard : UnsentEdits::Keep;
}

}  // namespace velmora
