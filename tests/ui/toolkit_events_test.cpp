// Operator actions on real widgets reach the callbacks with the right events.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <vector>

#include "common/globals.h"
#include "common/navigation.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// One callback as a test saw it. The equality operator lets a whole vector be compared at once,
// which checks the number and order of events as well as their content.
struct Seen {
    int control, event;
    bool operator==(const Seen& o) const { return control == o.control && event == o.event; }
};
// Shared by all tests in this file, because the callbacks are plain functions with no object to
// write to. SetUp empties both lists.
std::vector<Seen> g_seen;
std::vector<int> g_panelEvents;

// Drops its first argument, so a test tells events apart by control and event alone.
int record(int, int control, int event) {
    g_seen.push_back({control, event});
    return 0;
}
int recordPanel(int, int event) {
    g_panelEvents.push_back(event);
    return 0;
}

// True if the pair was recorded at least once. Order, repeats and other events don't matter, so it
// suits actions that may raise more than the one event of interest; tests that need the exact
// sequence compare g_seen itself.
bool saw(int control, int event) {
    for (const Seen& s : g_seen)
        if (s.control == control && s.event == event) return true;
    return false;
}

class ToolkitEvents : public test::PanelsTest {
protected:
    // The base class goes first, since the callbacks are bound on top of what it sets up. The
    // lists are cleared before binding, so each test starts from none, whatever the previous test
    // left.
    void SetUp() override {
        PanelsTest::SetUp();
        g_seen.clear();
        g_panelEvents.clear();
        for (const char* name :
             {"CBF_ButtonGo", "CBF_DispCOL", "CBF_GridCtt", "CBF_SelectRAM", "CBF_EditLedMode",
              "CBF_EditAverage", "CBF_StringPortNumber", "CBF_StringEnterPW", "CBF_EditGridGroups"})
            ui::bindCallback(name, record);
        ui::bindPanelCallback("CBF_CALIBP1", recordPanel);
        ui::bindPanelCallback("CBF_COLBIGP", recordPanel);
    }
};

TEST_F(ToolkitEvents, ButtonClickCommits) {
    QTest::mouseClick(ui::controlWidget(MAINP_GO), Qt::LeftButton);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{MAINP_GO, ui::EventCommit}}));
}

TEST_F(ToolkitEvents, DimmedButtonRaisesNothing) {
    ui::setDimmed(MAINP_GO, true);
    QTest::mouseClick(ui::controlWidget(MAINP_GO), Qt::LeftButton);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(ToolkitEvents, RightClickShowsHelpInsteadOfCallback) {
    // Must exist before the click, so that the popup the click opens is recorded in it.
    test::ScriptedResponder popups;
    QTest::mouseClick(ui::controlWidget(MAINP_GO), Qt::RightButton);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].title, "INFO!");
    EXPECT_TRUE(popups.popups[0].text.startsWith(" Starts data transfer"));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(ToolkitEvents, RightClickWithoutHelpReachesTheCallback) {
    ShowChildPanelTab(3);
    test::ScriptedResponder popups;
    // A table is a scroll area whose cells are drawn on its viewport, so the click goes there and
    // not to the table widget.
    auto* table = static_cast<QTableWidget*>(ui::controlWidget(TTP_TABLE));
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(popups.popups.empty());
    EXPECT_TRUE(saw(TTP_TABLE, ui::EventRightClick));
}

TEST_F(ToolkitEvents, DoubleClickOnDisplay) {
    QTest::mouseDClick(ui::controlWidget(DATAP_COLNO), Qt::LeftButton);
    EXPECT_TRUE(saw(DATAP_COLNO, ui::EventLeftDoubleClick));
}

TEST_F(ToolkitEvents, RightDoubleClickOnPanelBackground) {
    ShowChildPanelTab(6);
    QWidget* w = ui::panelWidget(calibpanel1);
    // A point 3 pixels in from the right and bottom edges: on a 272 by 520 page that is (269,
    // 517).
    QTest::mouseDClick(w, Qt::RightButton, {}, QPoint(w->width() - 3, w->height() - 3));
    // Searched for rather than compared whole, because a double click also delivers ordinary
    // presses that may add events of their own.
    EXPECT_NE(std::find(g_panelEvents.begin(), g_panelEvents.end(), ui::EventRightDoubleClick),
              g_panelEvents.end());
}

TEST_F(ToolkitEvents, CloseBoxReachesThePanelAndKeepsTheWindow) {
    ui::showPanel(colbigpanel);
    ui::panelWidget(colbigpanel)->close();
    // Exactly one event: a second close report would fail here too.
    EXPECT_EQ(g_panelEvents, std::vector<int>{ui::EventClose});
    EXPECT_TRUE(ui::isPanelVisible(colbigpanel));  // hiding it is the callback's decision
}

TEST_F(ToolkitEvents, FunctionKeyPressesItsButton) {
    QWidget* main = ui::panelWidget(mainpanel);
    main->activateWindow();
    QApplication::setActiveWindow(main);
    // Activation is granted by the window system some time after the request, so the key must wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F11);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{MAINP_GO, ui::EventCommit}}));
}

// The keys work from any window of the program, and still after a window the operator was
// using has closed, without a click into the main window first.
TEST_F(ToolkitEvents, FunctionKeysWorkFromAnyWindowAndAfterOneCloses) {
    QWidget* main = ui::panelWidget(mainpanel);
    ui::showPanel(mainpanel);
    QWidget* big = ui::panelWidget(colbigpanel);
    ui::showPanel(colbigpanel);
    big->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(big));
    // The key goes to the big window, yet the event must carry the main window's button.
    QTest::keyClick(big, Qt::Key_F11);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{MAINP_GO, ui::EventCommit}}));

    // Without this the second comparison would find two entries, one from each key press.
    g_seen.clear();
    ui::hidePanel(colbigpanel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F11);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{MAINP_GO, ui::EventCommit}}));
}

TEST_F(ToolkitEvents, ToggleAndRingReportValueChangedThenCommit) {
    QTest::mouseClick(ui::controlWidget(MAINP_RAM), Qt::LeftButton);  // was on
    EXPECT_EQ(ui::intValue(MAINP_RAM), 0);
    auto* ring = static_cast<QComboBox*>(ui::controlWidget(PARAP1_LEDMODE));
    ring->setFocus();
    QTest::keyClick(ring, Qt::Key_Down);  // DC -> AC
    EXPECT_EQ(ui::intValue(PARAP1_LEDMODE), 1);
    // Compared whole: the value change must come before the commit for each control, and setting
    // the focus must add nothing.
    EXPECT_EQ(g_seen, (std::vector<Seen>{{MAINP_RAM, ui::EventValueChanged},
                                         {MAINP_RAM, ui::EventCommit},
                                         {PARAP1_LEDMODE, ui::EventValueChanged},
                                         {PARAP1_LEDMODE, ui::EventCommit}}));
}

TEST_F(ToolkitEvents, TypedNumberCommitsOnEnterAndProgramChangesAreSilent) {
    ui::setValue(PARAP1_AVERAGE, 7);
    EXPECT_TRUE(g_seen.empty());
    auto* spin = static_cast<QAbstractSpinBox*>(ui::controlWidget(PARAP1_AVERAGE));
    spin->setFocus();
    // The typed digits replace the 7 set above; without the selection they would be added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "42");
    EXPECT_TRUE(g_seen.empty());  // nothing until the entry is confirmed
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), 42);
    EXPECT_TRUE(saw(PARAP1_AVERAGE, ui::EventCommit));
}

TEST_F(ToolkitEvents, StringCommitsOnEnter) {
    ShowChildPanelTab(1);
    // Qt gives keyboard focus only to a visible widget, so this comes before setFocus.
    ui::setVisible(INTERFACEP_PORTNUMBER, true);
    auto* e = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_PORTNUMBER));
    e->setFocus();
    QTest::keyClicks(e, "5000");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(ui::text(INTERFACEP_PORTNUMBER), "5000");
    EXPECT_TRUE(saw(INTERFACEP_PORTNUMBER, ui::EventCommit));
}

TEST_F(ToolkitEvents, EditedTableCellReportsValueAndActiveCell) {
    ShowChildPanelTab(4);
    auto* table = static_cast<QTableWidget*>(ui::controlWidget(PARAP2_GROUPTABLE));
    table->setFocus();
    // Qt counts row first and from 0, the toolkit column first and from 1: item (2, 0) here is
    // cell (1, 3) below.
    table->setCurrentCell(2, 0);
    table->editItem(table->item(2, 0));
    // The spin box exists only while the cell is being edited, so it is looked up after editItem.
    auto* editor = table->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "7");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the table takes the edited value from its event queue
    EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, 3), 7);
    EXPECT_TRUE(saw(PARAP2_GROUPTABLE, ui::EventValueChanged));
    int col = 0, row = 0;
    ui::activeCell(PARAP2_GROUPTABLE, &col, &row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 3);
}

TEST_F(ToolkitEvents, GraphCursorSnapsToPlottedPointAndCommits) {
    ui::bindCallback("CBF_GraphXYTP2", record);
    ui::plotPoint(TEACHP2_GRAPHXY, 100, 200, 0xFF0000);
    ui::plotPoint(TEACHP2_GRAPHXY, 300, 50, 0xFF0000);
    // About 14 units from the first point and 236 from the second, so the cursor must land on
    // (100, 200).
    ui::dragCursorTo(TEACHP2_GRAPHXY, 110, 190);
    double x = 0, y = 0;
    ui::cursorPosition(TEACHP2_GRAPHXY, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_TRUE(saw(TEACHP2_GRAPHXY, ui::EventCommit));
}

TEST_F(ToolkitEvents, PasswordEntryIsMaskedAndCommitsOnEnter) {
    // Set before typing: of the 26 letters, the last six, u to z, are dropped.
    ui::setMaxTextLength(PASSWORDP_PASSWORD, 20);
    ui::setPasswordMask(PASSWORDP_PASSWORD, '*');
    // Returns while the panel is still up, so the test can type into it; removeModal takes it down
    // at the end.
    ui::showModal(passwordpanel);
    auto* e = static_cast<QLineEdit*>(ui::controlWidget(PASSWORDP_PASSWORD));
    e->setFocus();
    QTest::keyClicks(e, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(ui::text(PASSWORDP_PASSWORD), "abcdefghijklmnopqrst");  // 20 characters
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(saw(PASSWORDP_PASSWORD, ui::EventCommit));
    ui::removeModal(passwordpanel);
    EXPECT_FALSE(ui::isPanelVisible(passwordpanel));
}

}  // namespace
