// The source selector of the data page: which displays and graphs each source shows, and
// the 3-sides window that source 3 opens in the three-coordinate calculation modes.
#include "common/globals.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using SourceVisibility = test::PanelsTest;

const int kBars[] = {DATAP_BAR_RED, DATAP_BAR_GREEN, DATAP_BAR_BLUE};
const int kCoordinates[] = {DATAP_X, DATAP_Y, DATAP_INT};
// The order matters: the graphs flags of the cases below are matched to these controls by index.
const int kGraphs[] = {DATAP_CHART_RGB, DATAP_GRAPH_XY, DATAP_CHART_INT, DATAP_GRAPH_TEACH,
                       DATAP_GRAPH_INTBAND};
// Controls the selector must never touch.
const int kUntouched[] = {DATAP_RED,  DATAP_GREEN,  DATAP_BLUE,   DATAP_COLNO,
                          DATAP_TEMP, DATAP_DELTAC, DATAP_STATUS, DATAP_COLORBOX};

// The cases run in one fixture, so each starts from what the previous source left on the page.
// That makes hiding as important as showing: the last case goes from source 3 back to 0 and fails
// if the teach graph or the band stays visible.
TEST_F(SourceVisibility, EachSourceShowsItsGroup) {
    struct Case {
        int source;
        bool bars, coordinates;
        bool graphs[5];  // R/G/B chart, colour plane, intensity chart, teach graph, band
    };
    const Case cases[] = {
        {0, true, false, {true, false, false, false, false}},
        {1, false, true, {false, true, false, false, false}},
        {2, false, true, {false, false, true, false, false}},
        {3, false, true, {false, false, false, true, true}},
        {0, true, false, {true, false, false, false, false}},  // and back
    };
    for (const Case& c : cases) {
        // Goes through the selector as an operator would; the global source must then hold the
        // chosen item.
        test::chooseItem(DATAP_SOURCE, c.source);
        EXPECT_EQ(source, c.source);
        for (int b : kBars) EXPECT_EQ(ui::isVisible(b), c.bars) << "source " << c.source;
        for (int x : kCoordinates) EXPECT_EQ(ui::isVisible(x), c.coordinates) << c.source;
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(ui::isVisible(kGraphs[g]), c.graphs[g])
                << "source " << c.source << " graph " << g;
        for (int u : kUntouched) EXPECT_TRUE(ui::isVisible(u)) << c.source;
    }
}

// Two things decide whether the window is open after choosing source 3: the calculation mode and
// whether it was open already. A three-coordinate mode opens it, while the other modes neither
// open nor close it.
TEST_F(SourceVisibility, Source3OpensTheThreeSidesViewOnlyInThreeCoordinateModes) {
    struct Case {
        int calcmode;
        bool openBefore;
        bool openAfter;
    };
    const Case cases[] = {
        {kCalcXyInt, false, false}, {kCalcSiM, false, false},
        {kCalcXyInt, true, true},  // left as it was
        {kCalcXyzInt, false, true}, {kCalcSiMSpace, false, true},
    };
    for (const Case& c : cases) {
        // Changes only the control on the page. The global paraCalcmode is checked after source 3
        // is chosen, which shows that the choice itself fetches the mode.
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        // Moves the selector off 3, where the previous case left it, so that every case makes a
        // real change from 2 to 3.
        test::chooseItem(DATAP_SOURCE, 2);
        // Set after source 2 is chosen and just before source 3, so the window's earlier state is
        // known and not inherited from the previous case.
        if (c.openBefore)
            ui::showPanel(p3sidesview);
        else
            ui::hidePanel(p3sidesview);
        test::chooseItem(DATAP_SOURCE, 3);
        EXPECT_EQ(paraCalcmode, c.calcmode);  // taken from the page before it is used
        EXPECT_EQ(ui::isPanelVisible(p3sidesview), c.openAfter) << "calc mode " << c.calcmode;
        EXPECT_TRUE(ui::isVisible(DATAP_GRAPH_TEACH));
        EXPECT_TRUE(ui::isVisible(DATAP_GRAPH_INTBAND));
    }
}

TEST_F(SourceVisibility, OtherSourcesLeaveTheThreeSidesViewAlone) {
    // Uses a mode in which source 3 would open the window, so a window that stays closed is due to
    // the source and not to the mode. The test does not hide the window first and so relies on the
    // fixture starting with it closed.
    ui::setValue(PARAP1_CALCMODE, kCalcXyzInt);
    for (int s : {0, 1, 2}) {
        test::chooseItem(DATAP_SOURCE, s);
        EXPECT_FALSE(ui::isPanelVisible(p3sidesview)) << s;
    }
}

}  // namespace
