// The colour planes before the first frame zooms them: each spans the ranges of the two
// quantities on its axes in the calculation mode chosen (X, Y, INT 0..4096; s 0..10000,
// i 0..4000, M 0..1200), so circles drawn before the live loop runs keep their proportions.
#include "params/modes.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/plot_reading.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using test::Range;
using test::rangeOf;

using PlaneRanges = test::StartedWithoutSensor;

TEST_F(PlaneRanges, TheTaughtColoursPlaneStartsOnTheXYRangesOfTheFirstMode) {
    ASSERT_EQ(ui::intValue(PARAP1_CALCMODE), kCalcXyInt);
    test::chooseItem(DATAP_SOURCE, 3);
    ASSERT_TRUE(ui::isVisible(DATAP_GRAPH_TEACH));
    EXPECT_EQ(rangeOf(DATAP_GRAPH_TEACH), (Range{0, 4096, 0, 4096}));
}

TEST_F(PlaneRanges, EachModeGivesEveryPlaneTheRangesOfItsQuantities) {
    const Range xy{0, 4096, 0, 4096}, si{0, 10000, 0, 4000}, sm{0, 10000, 0, 1200},
        im{0, 4000, 0, 1200};
    struct Case {
        int calcmode;
        Range plane, teach, sideXY, sideXInt, sideYInt;
    };
    const Case cases[] = {
        {kCalcXyInt, xy, xy, xy, xy, xy},  {kCalcSiM, si, si, si, sm, im},
        {kCalcXyzInt, xy, xy, xy, xy, xy}, {kCalcSiMSpace, si, si, si, sm, im},
        {kCalcXyInt, xy, xy, xy, xy, xy},  // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "calculation mode " << c.calcmode);
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        SetDispNames();
        EXPECT_EQ(rangeOf(DATAP_GRAPH_XY), c.plane);
        EXPECT_EQ(rangeOf(DATAP_GRAPH_TEACH), c.teach);
        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_XY), c.sideXY);
        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_XINT), c.sideXInt);
        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_YINT), c.sideYInt);
    }
}

}  // namespace
