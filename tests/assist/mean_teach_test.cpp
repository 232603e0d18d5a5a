// The mean-value teach panel with the real widgets: capturing, undoing, editing, resetting,
// the labels of each calculation mode and teaching into the colour teach table.
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "link/frame_state.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// Each test sets the frame globals, clicks the panel's own buttons and reads the result back from
// the widgets, so the handlers are tested together with the arithmetic behind them. The rows in
// TEACHP1_VALUES are the shared state: captures, edits and undo change them, and the counter, the
// means and the largest deviations must follow.
class MeanTeach : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        anzVec = 31;  // the table's rows, as start-up sets them
        ResetTeachMeanPanelTable();
        paraCalcmode = 0;
        ui::setValue(PARAP1_CALCMODE, 0);
        ui::setValue(PARAP1_EVALMODE, 0);
        InitTeachPanel();
        ShowChildPanelDisp(3);
        NoteFrameTaken();  // the values capture() sets stand for the sensor's frame of now
    }
    // Green and blue stay at 2 and 3, so only columns 1 (R), 4 (X), 5 (Y) and 6 (INT) differ
    // between captures.
    static void capture(uint16_t x, uint16_t y, uint16_t i, uint16_t r = 1) {
        dataR = r, dataG = 2, dataB = 3, dataX = x, dataY = y, dataINT = i;
        test::click(TEACHP1_CAPTURE);
    }
    static int counter() { return ui::intValue(TEACHP1_COUNTER); }
    // The means stand in row 1 of their own table. The cast drops any fraction, so a comparison
    // through this helper covers the whole part only.
    static int mean(int col) { return int(ui::cellValue(TEACHP1_MEAN, col, 1)); }
    static int activeRow() {
        int col = 0, row = 0;
        ui::activeCell(TEACHP1_VALUES, &col, &row);
        return row;
    }
    // The mode is put into both the parameter page's control and paraCalcmode before
    // InitTeachPanel() runs, so the panel finds the same mode whichever of them it reads.
    static void chooseCalcMode(int mode) {
        ui::setValue(PARAP1_CALCMODE, mode);
        paraCalcmode = uint16_t(mode);
        InitTeachPanel();
    }
};

TEST_F(MeanTeach, CapturesGiveMeansAndDeviations) {
    capture(100, 50, 1000);
    capture(102, 50, 1000);
    capture(105, 50, 1004, 7);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 1, 3), 7);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 4, 3), 105);
    EXPECT_EQ(mean(1), 3);    // 9 / 3
    EXPECT_EQ(mean(4), 102);  // 307 / 3, truncated
    EXPECT_EQ(mean(6), 1001);
    EXPECT_EQ(meanx, 102);
    // Deviations are taken from the truncated means: X 105 - 102 = 3 and INT 1004 - 1001 = 3. The
    // other two captures lie nearer, at most 2 in X and 1 in INT.
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAXY), 3);
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAINT), 3);
    // In X/Y/INT the intensity counts in the distance: (3, 0, 3) is 4.24.
    chooseCalcMode(2);
    // No capture or edit follows the change of mode, so the test asks for the recalculation
    // itself. The three rows are still there, and 4.24 is shown as 4.
    CalcMeanValues();
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAXY), 4);
}

TEST_F(MeanTeach, HundredthRowIsOverwrittenAfterwards) {
    for (int k = 0; k < 100; ++k) capture(100, 100, 100);
    // The table is full at 100 rows, so this capture replaces row 100. Row 99 keeping its 100
    // shows that nothing was shifted up to make room.
    capture(400, 100, 100);
    EXPECT_EQ(counter(), 100);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 4, 100), 400);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 4, 99), 100);
    EXPECT_EQ(mean(4), 103);  // (99 * 100 + 400) / 100
    EXPECT_EQ(activeRow(), 100);
}

TEST_F(MeanTeach, UndoRemovesTheLastRowAndMovesTheActiveCell) {
    // X runs from 101 to 120, so each row can be told by its value and a wrongly removed one would
    // shift the mean.
    for (int k = 1; k <= 20; ++k) capture(uint16_t(100 + k), 50, 1000);
    test::click(TEACHP1_UNDO);
    EXPECT_EQ(counter(), 19);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 4, 20), 0);
    // The active cell is placed five rows above the last one left, but not above row 1: max(19 -
    // 5, 1) = 14.
    EXPECT_EQ(activeRow(), 14);
    EXPECT_EQ(mean(4), 110);  // 101..119
    for (int k = 0; k < 12; ++k) test::click(TEACHP1_UNDO);
    EXPECT_EQ(counter(), 7);
    test::click(TEACHP1_UNDO);
    EXPECT_EQ(activeRow(), 1);  // max(6 - 5, 1)
    // Six rows are left for ten clicks. The surplus four must not take the counter below 0, and an
    // empty table must give means and deviations of 0.
    for (int k = 0; k < 10; ++k) test::click(TEACHP1_UNDO);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 4, 1), 0);
    EXPECT_EQ(mean(4), 0);
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAXY), 0);
}

TEST_F(MeanTeach, EditedCellCountsAtOnce) {
    capture(100, 50, 1000);
    capture(100, 50, 1000);
    // Nothing but the typing can trigger the new result: (100 + 110) / 2 = 105, with both rows 5
    // away from it.
    test::typeIntoCell(TEACHP1_VALUES, 4, 2, 110);
    EXPECT_EQ(mean(4), 105);
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAXY), 5);
}

TEST_F(MeanTeach, ResetClearsEverything) {
    capture(100, 50, 1000);
    capture(120, 50, 1000);
    test::click(TEACHP1_RESET);
    EXPECT_EQ(counter(), 0);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, c, 1), 0);
        EXPECT_EQ(mean(c), 0);
    }
    EXPECT_EQ(ui::intValue(TEACHP1_MAXDELTAXY), 0);
    EXPECT_EQ(activeRow(), 1);
    EXPECT_EQ(ui::buttonColor(TEACHP1_RESET), 0xE0E0E0);
}

TEST_F(MeanTeach, LabelsFollowTheCalculationMode) {
    struct Case {
        int mode;
        const char *col4, *deltaXY, *deltaInt, *valueCto, *ctoItem2, *itoItem1, *graph;
        // Whether the separate intensity tolerance is shown. Modes 2 and 3 count INT in the
        // distance itself, so its three controls are hidden there.
        bool intensity;
    };
    // Mode 2 leaves the intensity texts as they were (here those of mode 1 before it).
    const Case cases[] = {
        {1, "s", "d (s/i)", "d M", "VALUE siTO", "d (s/i)+VALUE siTO", "d M", "s/i", true},
        {2, "X", "d (X/Y/INT)", "d M", "VALUE TOL", "d (X/Y/INT)+VALUE TOL", "d M", "X/Y", false},
        {3, "s", "d (s/i/INT)", "d M", "VALUE TOL", "d (s/i/INT)+VALUE TOL", "d M", "s/i", false},
        {0, "X", "d (X/Y)", "d INT", "VALUE CTO", "d (X/Y)+VALUE CTO", "d INT", "X/Y", true},
    };
    // The order of the cases matters. Mode 2 keeps the intensity texts it finds, so straight after
    // mode 0 it would show "d INT" instead of "d M".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        chooseCalcMode(c.mode);
        EXPECT_EQ(ui::columnLabel(TEACHP1_VALUES, 4), c.col4);
        EXPECT_EQ(ui::columnLabel(TEACHP1_MEAN, 4), c.col4);
        EXPECT_EQ(ui::label(TEACHP1_MAXDELTAXY), c.deltaXY);
        EXPECT_EQ(ui::label(TEACHP1_MAXDELTAINT), c.deltaInt);
        EXPECT_EQ(ui::label(TEACHP1_VALUECTO), c.valueCto);
        EXPECT_EQ(ui::itemLabel(TEACHP1_CTOWITH, 2), c.ctoItem2);
        EXPECT_EQ(ui::itemLabel(TEACHP1_ITOWITH, 1), c.itoItem1);
        EXPECT_EQ(ui::itemLabel(TEACHP1_CTOWITH, 3), "NO CHANGE");
        // Changing an item's text must leave its value alone, because that value selects which
        // tolerance TEACH writes.
        EXPECT_EQ(ui::itemValue(TEACHP1_CTOWITH, 2), 2);
        EXPECT_EQ(ui::graphLabel(TEACHP2_GRAPHXY), c.graph);
        EXPECT_EQ(ui::isVisible(TEACHP1_ITOWITH), c.intensity);
        EXPECT_EQ(ui::isVisible(TEACHP1_VALUEITO), c.intensity);
        EXPECT_EQ(ui::isVisible(TEACHP1_MAXDELTAINT), c.intensity);
    }
    chooseCalcMode(1);
    EXPECT_EQ(ui::valueBackground(TEACHP2_Y), 0xFFFF00);
    EXPECT_EQ(ui::labelBackground(TEACHP2_X), 0x00FF00);
    chooseCalcMode(2);
    EXPECT_EQ(ui::valueBackground(TEACHP2_Y), 0x00FF00);
    EXPECT_EQ(ui::labelBackground(TEACHP2_Y), 0xE0E0E0);
}

// The evaluation mode on the parameter page dims the colour tolerance's controls at once.
TEST_F(MeanTeach, MinDistDimsTheColourTolerance) {
    test::chooseValue(PARAP1_EVALMODE, kEvalMinDist);
    EXPECT_TRUE(ui::isDimmed(TEACHP1_CTOWITH));
    EXPECT_TRUE(ui::isDimmed(TEACHP1_VALUECTO));
    // Only the colour tolerance is dimmed: under this evaluation mode TEACH writes a fixed 40 for
    // it whatever is chosen, while the intensity choice still applies.
    EXPECT_FALSE(ui::isDimmed(TEACHP1_ITOWITH));
    test::chooseValue(PARAP1_EVALMODE, kEvalBestHit);
    EXPECT_FALSE(ui::isDimmed(TEACHP1_CTOWITH));
}

TEST_F(MeanTeach, TeachWritesMeansAndChosenTolerances) {
    struct Case {
        const char* name;
        int calcmode, evalmode, ctoWith, itoWith;
        // Modes 0 and 1 fill X, Y, colour tolerance, INT, intensity tolerance. Modes 2 and 3 fill
        // X, Y, INT and one tolerance, and leave column 5 as it was.
        std::vector<int> row;  // teach-table columns 1..5 afterwards
    };
    // Means X 102, Y 50, INT 1002; deviations 3 (X/Y) and 2 (INT); typed 20 and 30.
    // The row held 1, 2, 3, 4, 5 before.
    const Case cases[] = {
        {"typed values", 0, 0, 0, 0, {102, 50, 20, 1002, 30}},
        {"deviations", 0, 0, 1, 1, {102, 50, 3, 1002, 2}},
        {"sums", 1, 1, 2, 2, {102, 50, 23, 1002, 32}},
        {"no change", 0, 0, 3, 3, {102, 50, 3, 1002, 5}},
        {"min dist", 0, kEvalMinDist, 2, 0, {102, 50, 40, 1002, 30}},
        {"space mode", 2, 0, 2, 0, {102, 50, 1002, 23, 5}},
        {"space mode, no change", 3, 0, 3, 1, {102, 50, 1002, 4, 5}},
        {"space mode, min dist", 3, kEvalMinDist, 0, 0, {102, 50, 1002, 40, 5}},
    };
    capture(100, 50, 1000);
    capture(102, 50, 1002);
    // With this capture X is 307 / 3 = 102, truncated. In mode 2 the farthest point is (3, 0, 2)
    // from the mean, 3.6 and shown as 3, so the sum with the typed 20 is again 23.
    capture(105, 50, 1004);
    ui::setValue(TEACHP1_VALUECTO, 20);
    ui::setValue(TEACHP1_VALUEITO, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each column starts with its own number, so one that TEACH leaves alone can be recognised
        // afterwards. It also wipes what the case before taught.
        for (int col = 1; col <= 5; ++col) ui::setCell(TTP_TABLE, col, 5, col);
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        ui::setValue(PARAP1_EVALMODE, c.evalmode);
        ui::setValue(TEACHP1_CTOWITH, c.ctoWith);
        ui::setValue(TEACHP1_ITOWITH, c.itoWith);
        // ROWNO counts from 0 and table cells from 1, so row 4 is cell row 5 and
        // paraTeachTable[4].
        ui::setValue(TEACHP1_ROWNO, 4);
        // The rows were captured in mode 0; the deviations must be worked out again for this
        // case's mode before TEACH uses them.
        CalcMeanValues();
        test::click(TEACHP1_TEACH);
        std::vector<int> row;
        for (int col = 1; col <= 5; ++col) row.push_back(int(ui::cellValue(TTP_TABLE, col, 5)));
        EXPECT_EQ(row, c.row);
        // TEACH also took the table into the parameters.
        EXPECT_EQ(paraTeachTable[4][0], 102);
    }
}

TEST_F(MeanTeach, AutoIncrementStopsAtTheLastRow) {
    ui::setValue(TTP_AUTOINC, 1);
    // With 31 rows counted from 0 the last is 30: the first TEACH steps from 29 to 30, and the
    // second has to stay there.
    ui::setValue(TEACHP1_ROWNO, 29);
    test::click(TEACHP1_TEACH);
    EXPECT_EQ(ui::intValue(TEACHP1_ROWNO), 30);
    test::click(TEACHP1_TEACH);
    EXPECT_EQ(ui::intValue(TEACHP1_ROWNO), 30);
    ui::setValue(TTP_AUTOINC, 0);
    ui::setValue(TEACHP1_ROWNO, 3);
    test::click(TEACHP1_TEACH);
    EXPECT_EQ(ui::intValue(TEACHP1_ROWNO), 3);
}

TEST_F(MeanTeach, CloseShowsTheDataPageAndKeepsTheRows) {
    capture(100, 50, 1000);
    test::click(TEACHP1_CLOSE);
    EXPECT_TRUE(ui::isPanelVisible(datapanel));
    EXPECT_FALSE(ui::isPanelVisible(teachpanel1));
    // Closing only changes the page shown; the captured rows remain until UNDO or RESET removes
    // them.
    EXPECT_EQ(counter(), 1);
}

}  // namespace
