// The colour teach table page on the real panels: row labels, teaching the shown values,
// auto-increment, automatic indicator colours, show-taught and reset.
#include "teach/teach_table.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <array>
#include <string>

#include "common/globals.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/frame_state.h"
#include "link/state.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/plot_reading.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

// A rectangle as corners in a failure message. Where gtest looks for it: beside QRectF.
static void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "(" << r.left() << ", " << r.top() << ") .. (" << r.right() << ", " << r.bottom() << ")";
}

namespace {

class TeachTable : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        anzVec = 31;
        ui::setValue(DATAP_X, 1111);
        ui::setValue(DATAP_Y, 2222);
        dataINT = 3333;
        NoteFrameTaken();  // the values shown stand for the sensor's frame of now
    }
    static std::array<int, 5> gridRow(int r) {
        std::array<int, 5> w{};
        for (int c = 0; c < 5; ++c) w[c] = int(ui::cellValue(TTP_TABLE, c + 1, r + 1));
        return w;
    }
    static void setGridRow(int r, std::array<int, 5> w) {
        for (int c = 0; c < 5; ++c) ui::setCell(TTP_TABLE, c + 1, r + 1, double(w[c]));
    }
};

// The text of each row label of a table, top to bottom, as the operator reads them.
QStringList rowLabels(int table) {
    QStringList labels;
    auto* t = test::widgetAs<QTableWidget>(table, "table");
    if (!t) return labels;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem* h = t->verticalHeaderItem(row);
        labels << (h ? h->text() : QString("<none>"));
    }
    return labels;
}

// The table row (counted from 1) whose label reads `label`, 0 when none does.
int rowLabelled(int table, const QString& label) {
    return int(rowLabels(table).indexOf(label)) + 1;
}

// Every table of the teach-table rows labels a row with the number that "No.:", C-No and
// the sensor use for it, 0 to 30; the hold table's first row is the failure state, C-No 255.
TEST_F(TeachTable, RowsAreLabelledWithTheNumbersTheSensorUses) {
    std::string rows = "0";
    for (int r = 1; r <= 30; ++r) rows += " " + std::to_string(r);
    auto labels = [](int table) { return rowLabels(table).join(' ').toStdString(); };
    EXPECT_EQ(labels(TTP_TABLE), rows);
    EXPECT_EQ(labels(TAP_TABLE), rows);
    EXPECT_EQ(labels(PARAP2_GROUPTABLE), rows);
    EXPECT_EQ(labels(PARAP2_HOLDTABLE), "255 " + rows);

    // The operator types 6: the row labelled 6 is taught and coloured in all four tables.
    ui::setValue(PARAP1_CALCMODE, 0);
    ui::setValue(PARAP1_EVALMODE, 1);
    ui::setValue(TAP_COLORMODE, 1);
    rgbcolor = 0x123456;
    test::typeNumber(TTP_NO, 6);
    test::click(TTP_TEACHDATATO);
    EXPECT_EQ(gridRow(rowLabelled(TTP_TABLE, "6") - 1),
              (std::array<int, 5>{1111, 2222, 200, 3333, 200}));
    EXPECT_EQ(paraTeachTable[6][0], 1111);  // and that is what goes to the sensor as row 6
    for (int t : {int(TAP_TABLE), int(PARAP2_GROUPTABLE), int(PARAP2_HOLDTABLE)})
        EXPECT_EQ(ui::cellColor(t, 2, rowLabelled(t, "6")), 0x123456) << t;

    // MAXCOL-No 6 makes rows 0 to 5 active: green labels up to 5, red from 6 on.
    ui::setValue(PARAP1_OUTMODE, 1);
    ui::setValue(PARAP1_MAXCOLNO, 31);
    test::typeNumber(PARAP1_MAXCOLNO, 6);
    for (int t : {int(TTP_TABLE), int(TAP_TABLE), int(PARAP2_GROUPTABLE), int(PARAP2_HOLDTABLE)}) {
        EXPECT_EQ(ui::rowLabelColor(t, rowLabelled(t, "5")), 0x008000) << t;
        EXPECT_EQ(ui::rowLabelColor(t, rowLabelled(t, "6")), 0xFF0000) << t;
    }
}

TEST_F(TeachTable, TeachWritesTheShownValuesWithTheModesDefaults) {
    const struct {
        int calc, eval;
        std::array<int, 5> expected;
    } cases[] = {
        {0, 1, {1111, 2222, 200, 3333, 200}},  // BEST HIT
        {0, 2, {1111, 2222, 40, 3333, 200}},   // MIN DIST
        {0, 0, {1111, 2222, 100, 3333, 100}},  // FIRST HIT
        {0, 3, {1111, 2222, 100, 3333, 100}},  // COL5
        {1, 1, {1111, 2222, 200, 3333, 50}},
        {2, 2, {1111, 2222, 3333, 40, 9}},  // column 5 keeps what it had
        {3, 0, {1111, 2222, 3333, 100, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.calc << "/" << c.eval);
        ui::setValue(PARAP1_CALCMODE, c.calc);
        ui::setValue(PARAP1_EVALMODE, c.eval);
        ui::setValue(TTP_NO, 7);
        setGridRow(7, {9, 9, 9, 9, 9});
        test::click(TTP_TEACHDATATO);
        EXPECT_EQ(gridRow(7), c.expected);
        // The button takes the grid into the variables at once.
        for (int w = 0; w < 5; ++w) EXPECT_EQ(paraTeachTable[7][w], c.expected[w]) << w;
        EXPECT_EQ(gridRow(6), (std::array<int, 5>{1, 1, 1, 1, 1}));  // its neighbours untouched
    }
}

TEST_F(TeachTable, AutoIncrementStopsAtTheLastRow) {
    ui::setValue(TTP_AUTOINC, 1);
    ui::setValue(TTP_NO, 29);
    TeachDataTo();
    EXPECT_EQ(ui::intValue(TTP_NO), 30);
    TeachDataTo();
    EXPECT_EQ(ui::intValue(TTP_NO), 30);
    EXPECT_EQ(gridRow(30)[0], 1111);
    ui::setValue(TTP_AUTOINC, 0);
    ui::setValue(TTP_NO, 3);
    TeachDataTo();
    EXPECT_EQ(ui::intValue(TTP_NO), 3);
}

TEST_F(TeachTable, AutomaticColoursPaintTheRowInAllFourTables) {
    ui::setValue(TTP_NO, 4);
    rgbcolor = 0x123456;
    ui::setValue(TAP_COLORMODE, 0);
    const int before = sicolarr[4], cellBefore = ui::cellColor(TTP_TABLE, 6, 5);
    TeachDataTo();
    EXPECT_EQ(sicolarr[4], before);
    EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, 5), cellBefore);

    ui::setValue(TAP_COLORMODE, 1);
    TeachDataTo();
    EXPECT_EQ(sicolarr[4], 0x123456);
    EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, 5), 0x123456);
    EXPECT_EQ(ui::cellColor(TAP_TABLE, 2, 5), 0x123456);
    EXPECT_EQ(ui::cellColor(PARAP2_GROUPTABLE, 2, 5), 0x123456);
    EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, 6), 0x123456);  // one lower: row 1 is the failure
    EXPECT_NE(ui::cellColor(PARAP2_HOLDTABLE, 2, 5), 0x123456);
    EXPECT_NE(sicolarr[3], 0x123456);
}

TEST_F(TeachTable, ShowTaughtDrawsEveryRowAndEndsTheLoop) {
    ui::setValue(PARAP1_CALCMODE, 0);
    setGridRow(0, {1000, 2000, 150, 3000, 80});
    StartAcquisitionLoop();
    test::click(TTP_SHOWTAUGHT);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(paraTeachTable[0][2], 150);  // the panels were read first
    // The diagonal and three outlines for each of the 31 rows, taught or not.
    EXPECT_EQ(ui::pointCount(DATAP_GRAPH_XY) > 0, true);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_XY), 1 + 3 * 31);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_TEACH), 3 * 31);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_INTBAND), 1);
}

// SHOW TAUGHT draws each row's tolerance circle on both colour-plane graphs: centred on
// the row's first two values, with the colour tolerance as radius (column 3 in the X/Y INT
// and s/i M modes, column 4, TOL, in the three-coordinate modes), in the row's colour. Each
// circle is drawn three times a hair apart, which makes its line bold.
TEST_F(TeachTable, ShowTaughtDrawsEachRowsCircleAroundItsCentreInItsColour) {
    auto taught = [](int i) {
        return std::array<int, 5>{1000 + 37 * i, 2000 + 23 * i, 100 + i, 300 + 2 * i, 50 + i};
    };
    auto colour = [](int i) { return 0x102030 + 0x010101 * i; };
    for (int i = 0; i < 31; ++i) {
        setGridRow(i, taught(i));
        sicolarr[i] = colour(i);
    }
    const struct {
        int calc;
        int radiusColumn;  // 0-based
    } cases[] = {{0, 2}, {1, 2}, {2, 3}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calc);
        ui::setValue(PARAP1_CALCMODE, c.calc);
        test::click(TTP_SHOWTAUGHT);
        for (int graph : {DATAP_GRAPH_TEACH, DATAP_GRAPH_XY}) {
            const std::vector<test::Circle> circles = test::circlesOf(graph);
            ASSERT_EQ(circles.size(), 3u * 31) << graph;
            for (int i = 0; i < 31; ++i) {
                const std::array<int, 5> w = taught(i);
                const double x = w[0], y = w[1], r = w[c.radiusColumn];
                const QRectF boxes[3] = {
                    QRectF(QPointF(x - r, y - r), QPointF(x + r, y + r)),
                    QRectF(QPointF(x - r + 0.025, y - r + 0.025),
                           QPointF(x + r + 0.025, y + r + 0.025)),
                    QRectF(QPointF(x - r + 0.05, y - r + 0.05),
                           QPointF(x + r + 0.005, y + r + 0.005)),
                };
                for (int k = 0; k < 3; ++k) {
                    const test::Circle& drawn = circles[3 * i + k];
                    EXPECT_EQ(drawn.box, boxes[k])
                        << "graph " << graph << " row " << i << " outline " << k;
                    EXPECT_EQ(drawn.outline.rgb() & 0xFFFFFF, unsigned(colour(i)))
                        << "graph " << graph << " row " << i;
                    EXPECT_FALSE(drawn.filled) << "graph " << graph << " row " << i;
                }
            }
        }
    }
}

// The reset asks first; No leaves the table, the row selectors and the drawing as they were.
TEST_F(TeachTable, ResetAsksThenSetsValuesToOneAndLeavesGroupsAndHoldValues) {
    setGridRow(12, {1000, 2000, 150, 3000, 80});
    ui::setCell(PARAP2_GROUPTABLE, 1, 13, 3.0);
    ui::setCell(PARAP2_HOLDTABLE, 1, 14, 77.0);
    ui::setValue(TTP_NO, 12);
    ui::setValue(TEACHP1_ROWNO, 5);
    ui::setValue(TEACHP2_ROWNO, 6);
    ApplyFromAll();
    const int plots = ui::plotCount(DATAP_GRAPH_XY);
    ASSERT_GT(plots, 0);

    test::ScriptedResponder popups;
    popups.confirmAnswers = {false};
    test::click(TTP_RESET);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].kind, "confirm");
    EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups.popups[0].text,
              " All 31 rows of the COLOR TEACH TABLE will be set to 1. \n The sensor keeps its "
              "table until you press SEND. \n Reset the table?");
    EXPECT_EQ(gridRow(12), (std::array<int, 5>{1000, 2000, 150, 3000, 80}));
    EXPECT_EQ(ui::intValue(TTP_NO), 12);
    EXPECT_EQ(ui::intValue(TEACHP2_ROWNO), 6);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_XY), plots);

    popups.confirmAnswers = {true};
    test::click(TTP_RESET);
    EXPECT_EQ(popups.popups.size(), 2u);
    for (int r = 0; r < 31; ++r) EXPECT_EQ(gridRow(r), (std::array<int, 5>{1, 1, 1, 1, 1})) << r;
    EXPECT_EQ(ui::intValue(TTP_NO), 0);
    EXPECT_EQ(ui::intValue(TEACHP1_ROWNO), 0);
    EXPECT_EQ(ui::intValue(TEACHP2_ROWNO), 0);
    EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, 13), 3.0);
    EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, 14), 77.0);
    for (int g :
         {int(DATAP_GRAPH_XY), int(DATAP_GRAPH_TEACH), int(DATAP_GRAPH_INTBAND),
          int(P3SIDESVIEW_GRAPH_XY), int(P3SIDESVIEW_GRAPH_XINT), int(P3SIDESVIEW_GRAPH_YINT)})
        EXPECT_EQ(ui::plotCount(g), 0) << g;
}

}  // namespace
