// While an exchange runs exactly the controls that start exchanges are dimmed; STOP and the
// tab buttons stay usable.
#include "common/dimming.h"

#include <set>

#include "support/app_fixture.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Dimming = test::PanelsTest;

const std::set<int> kExchangeStarters = {
    MAINP_SEND,
    MAINP_GET,
    MAINP_GO,
    MAINP_RAM,
    MAINP_EEPROM,
    MAINP_FILE,
    PARAP1_CALCMODE,
    INTERFACEP_TRY,
    INTERFACEP_BAUDRATE,
    CALIBP1_SEND,
    CALIBP1_GET,
    CALIBP1_CALC,
    CALIBP2_SEND,
    CALIBP2_GET,
    CALIBP2_CALC,
    RECP_MODE,
    RECP_START,
    RECP_TRIG_START,
    RECP_SELECT_FILE,
    TEACHP2_START,
    // The link's own settings must not change under a running exchange.
    INTERFACEP_PROTOCOL,
    INTERFACEP_COMPORT,
    INTERFACEP_SERVER,
    INTERFACEP_PORTNUMBER,
};

// Every control of every panel with its dimmed state.
std::set<int> dimmedControls() {
    std::set<int> dimmed;
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        for (int i = 0; i < def->controlCount; ++i)
            if (ui::isDimmed(def->controls[i].id)) dimmed.insert(def->controls[i].id);
    }
    return dimmed;
}

TEST_F(Dimming, ExactlyTheExchangeStartersAreDimmedAndUndimmed) {
    const std::set<int> before = dimmedControls();
    for (int c : kExchangeStarters) EXPECT_EQ(before.count(c), 0u) << c;

    SetButtonsDimmed(1);  // what GO, SEND, GET and every other exchange do first
    std::set<int> expected = before;
    expected.insert(kExchangeStarters.begin(), kExchangeStarters.end());
    EXPECT_EQ(dimmedControls(), expected);
    for (int c : {MAINP_STOP, MAINP_TAB_INTERFACE, MAINP_TAB_PARA1, MAINP_TAB_TEACHTABLE,
                  MAINP_TAB_PARA2, MAINP_TAB_RECORDER, MAINP_TAB_CALIB, MAINP_TAB_TABLEATTR})
        EXPECT_FALSE(ui::isDimmed(c)) << c;

    SetButtonsDimmed(0);
    EXPECT_EQ(dimmedControls(), before);
}

}  // namespace
