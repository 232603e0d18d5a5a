// Settings pages under the tab buttons, display pages beside them, and the tab buttons.
#include "common/globals.h"
#include "common/navigation.h"
#include "link/state.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Pages = test::PanelsTest;

// Both shades are compared exactly, so a change of either colour in the program fails every test
// that goes through expectTab.
constexpr int kMarked = 0xC0C0C0, kUnmarked = 0xE0E0E0;

const int kTabButtons[] = {MAINP_TAB_INTERFACE, MAINP_TAB_PARA1,    MAINP_TAB_TEACHTABLE,
                           MAINP_TAB_PARA2,     MAINP_TAB_RECORDER, MAINP_TAB_CALIB,
                           MAINP_TAB_TABLEATTR};
// Indexed by page number minus one. The addresses are kept, not the handles, so expectTab reads
// whatever handle each global holds at the time of the check.
int32_t* const kSettingsPages[8] = {&interfacepanel, &parapanel1,  &ttpanel, &parapanel2,
                                    &recpanel,       &calibpanel1, &tapanel, &calibpanel2};

// The one page shown (1..8, 0 = none) and the one tab button marked (0 = none).
void expectTab(int page, int button) {
    // Comparing with p == page tests the hidden pages as well as the shown one. For page 0 no p
    // matches, so all eight must be hidden.
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(ui::isPanelVisible(*kSettingsPages[p - 1]), p == page) << "page " << p;
    for (int b : kTabButtons)
        EXPECT_EQ(ui::buttonColor(b), b == button ? kMarked : kUnmarked) << "button " << b;
}

TEST_F(Pages, EachTabShowsItsPageAndMarksItsButton) {
    struct Case {
        int page;
        int button;
    };
    // The cases run in turn on the same panels with no reset between them, so each one also proves
    // that the page before it was hidden and its button unmarked.
    const Case cases[] = {
        {1, MAINP_TAB_INTERFACE},
        {2, MAINP_TAB_PARA1},
        {3, MAINP_TAB_TEACHTABLE},
        {4, MAINP_TAB_PARA2},
        {5, MAINP_TAB_RECORDER},
        {6, MAINP_TAB_CALIB},
        {7, MAINP_TAB_TABLEATTR},
        {8, MAINP_TAB_CALIB},  // the offset page shares its button
        {0, 0},
        {9, 0},
        {-1, 0},  // anything else: every page hidden, no button marked
    };
    for (const Case& c : cases) {
        ShowChildPanelTab(c.page);
        SCOPED_TRACE(c.page);
        // Numbers outside 1 to 8 are folded to 0 for the check: 9 and -1 both expect no page at
        // all.
        expectTab(c.page >= 1 && c.page <= 8 ? c.page : 0, c.button);
    }
}

TEST_F(Pages, TabButtonsSwitchPages) {
    struct Case {
        int button;
        int page;
    };
    const Case cases[] = {
        {MAINP_TAB_PARA2, 4}, {MAINP_TAB_TEACHTABLE, 3}, {MAINP_TAB_RECORDER, 5},
        {MAINP_TAB_CALIB, 6}, {MAINP_TAB_TABLEATTR, 7},  {MAINP_TAB_INTERFACE, 1},
        {MAINP_TAB_PARA1, 2},
    };
    for (const Case& c : cases) {
        test::click(c.button);
        SCOPED_TRACE(c.page);
        expectTab(c.page, c.button);
    }
}

TEST_F(Pages, LeavingTheOffsetPageByAnyTabHidesIt) {
    // Pages 8 and 6 mark the same button, so here only the visibility of the pages can tell
    // whether the click changed anything.
    ShowChildPanelTab(8);
    test::click(MAINP_TAB_CALIB);
    expectTab(6, MAINP_TAB_CALIB);
}

TEST_F(Pages, InterfaceTabStopsTheLiveLoopAndDimsAcceptAndBaudChange) {
    // Both buttons start undimmed, otherwise the checks after the click could pass without the tab
    // having done anything.
    ui::setDimmed(INTERFACEP_ACCEPT, false);  // as after a complete connection check
    ui::setDimmed(INTERFACEP_CHANGEBAUD, false);
    StartAcquisitionLoop();
    test::click(MAINP_TAB_INTERFACE);
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
    expectTab(1, MAINP_TAB_INTERFACE);
    // Other tabs neither stop the loop nor touch the two buttons.
    ui::setDimmed(INTERFACEP_ACCEPT, false);
    StartAcquisitionLoop();
    test::click(MAINP_TAB_PARA1);
    EXPECT_EQ(poll, 1);
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    // The loop is still running after the second click, so it is ended here and not left on for
    // whatever comes next.
    EndAcquisitionLoop();
}

TEST_F(Pages, DisplayPages) {
    int32_t* const pages[4] = {&datapanel, &graphpanel, &teachpanel1, &teachpanel2};
    // 0 follows a shown page, so it must really hide one; 5 then follows an empty display and must
    // open nothing.
    for (int shown : {2, 3, 4, 1, 0, 5}) {
        ShowChildPanelDisp(shown);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(ui::isPanelVisible(*pages[p - 1]), p == shown) << shown << " " << p;
    }
}

}  // namespace
