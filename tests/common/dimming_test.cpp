// While an exchange runs exactly the controls that start exchanges are dimmed; STOP and the
// tab buttons stay usable.
#include "common/dimming.h"

#include <set>
#include <vector>

#include "support/app_fixture.h"
#include "support/exchange_controls.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Dimming = test::PanelsTest;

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
    const std::vector<int> dimmedByExchanges = test::dimmedWhileExchanging();
    for (int c : dimmedByExchanges) EXPECT_EQ(before.count(c), 0u) << c;

    SetButtonsDimmed(1);  // what GO, SEND, GET and every other exchange do first
    std::set<int> expected = before;
    expected.insert(dimmedByExchanges.begin(), dimmedByExchanges.end());
    EXPECT_EQ(dimmedControls(), expected);
    // The program's list is the one the expectation above is made of: these, named here, keep
    // it honest. The buttons that start the common exchanges are dimmed; those whose callbacks
    // refuse stay as they were.
    for (int c :
         std::initializer_list<int>{MAINP_SEND, MAINP_GET, MAINP_GO, INTERFACEP_TRY, RECP_START,
                                    CALIBP1_CALC, MAINP_RAM, INTERFACEP_PROTOCOL})
        EXPECT_TRUE(ui::isDimmed(c)) << c;
    for (int c : std::initializer_list<int>{INTERFACEP_CHANGEBAUD, DATAP_TEACHMEAN, DATAP_TEACHREC,
                                            RECP_MANUAL})
        EXPECT_EQ(ui::isDimmed(c), before.count(c) == 1) << c;  // as they were
    for (int c : {MAINP_STOP, MAINP_TAB_INTERFACE, MAINP_TAB_PARA1, MAINP_TAB_TEACHTABLE,
                  MAINP_TAB_PARA2, MAINP_TAB_RECORDER, MAINP_TAB_CALIB, MAINP_TAB_TABLEATTR})
        EXPECT_FALSE(ui::isDimmed(c)) << c;

    SetButtonsDimmed(0);
    EXPECT_EQ(dimmedControls(), before);
}

}  // namespace
