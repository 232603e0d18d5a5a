// Values and attributes read back as the program set them; pop-ups go to the responder.
#include <QLabel>
#include <QPushButton>

#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Attributes = test::PanelsTest;

// One loop sends a number to each kind of control through the same setter and reads it back
// through the same getter, so a new kind needs only a new row.
TEST_F(Attributes, ValuesOfEachKindReadBack) {
    struct Case {
        int control;
        // A double carries every row. All the values are whole numbers, which a double holds
        // exactly (0x123456 is 1193046), so the exact comparison in the loop is sound.
        double v;
    };
    const Case cases[] = {
        {MAINP_EEPROM, 1},           // toggle button
        {PARAP1_AVERAGE, 12},        // numeric
        {DATAP_TEMP, 65535},         // numeric display
        {DATAP_DELTAC, -1},          // signed display
        {PARAP1_EVALMODE, 2},        // ring, by value
        {PARAP1_POWER1, 1000},       // slider
        {PARAP2_COLORGROUPS, 1},     // switch
        {TTP_AUTOINC, 1},            // radio button
        {DATAP_BAR_RED, 4095},       // bar
        {DATAP_OUT3, 1},             // LED
        {DATAP_COLORBOX, 0x123456},  // colour field
        {TAP_COLOR, 0x00FF00},       // colour numeric
    };
    for (const Case& c : cases) {
        ui::setValue(c.control, c.v);
        EXPECT_EQ(ui::value(c.control), c.v) << "control " << c.control;
    }
    ui::setValue(INTERFACEP_STATUS, "TIMEOUT");
    EXPECT_EQ(ui::text(INTERFACEP_STATUS), "TIMEOUT");
    ui::setValue(RECP_FILE, "/tmp/x/RecordFile.dat");
    EXPECT_EQ(ui::text(RECP_FILE), "/tmp/x/RecordFile.dat");
    // This relies on the table above having left the ring at 2: the refused 9 shows as that 2
    // still being there. If that row changes, the expected value must change with it.
    ui::setValue(PARAP1_EVALMODE, 9);  // no such item: unchanged
    EXPECT_EQ(ui::value(PARAP1_EVALMODE), 2);
}

// A numeric display can show no number; its next value, 0 too, shows again. Other kinds
// of control keep their number.
TEST_F(Attributes, NumericDisplayShowsNoNumberUntilItsNextValue) {
    ui::setValue(DATAP_TEMP, 0);
    ui::showNoNumber(DATAP_TEMP);
    EXPECT_FALSE(ui::showsNumber(DATAP_TEMP));
    EXPECT_EQ(ui::text(DATAP_TEMP), "");
    EXPECT_EQ(ui::value(DATAP_TEMP), 0);
    ui::controlWidget(DATAP_TEMP)->repaint();  // paints an empty field
    // The stored number is already 0, so this write changes nothing but the display. A setter that
    // returned early on an equal value would leave the field empty.
    ui::setValue(DATAP_TEMP, 0);
    EXPECT_TRUE(ui::showsNumber(DATAP_TEMP));
    EXPECT_EQ(ui::text(DATAP_TEMP), "0");
    // The same check with a number other than 0: 41 is set, blanked and set again, and must
    // reappear as text.
    ui::setValue(DATAP_TEMP, 41);
    ui::showNoNumber(DATAP_TEMP);
    ui::setValue(DATAP_TEMP, 41);
    EXPECT_EQ(ui::text(DATAP_TEMP), "41");

    ui::setValue(PARAP1_AVERAGE, 12);
    ui::showNoNumber(PARAP1_AVERAGE);
    EXPECT_TRUE(ui::showsNumber(PARAP1_AVERAGE));
    EXPECT_EQ(ui::value(PARAP1_AVERAGE), 12);
}

TEST_F(Attributes, ControlAttributesReadBack) {
    ui::setDimmed(MAINP_SEND, true);
    EXPECT_TRUE(ui::isDimmed(MAINP_SEND));
    EXPECT_FALSE(ui::controlWidget(MAINP_SEND)->isEnabled());
    ui::setDimmed(MAINP_SEND, false);
    EXPECT_TRUE(ui::controlWidget(MAINP_SEND)->isEnabled());

    ui::setVisible(DATAP_X, false);
    EXPECT_FALSE(ui::isVisible(DATAP_X));
    // isHidden() looks at the widget's own hidden state, while isVisible() would also be false
    // just because a parent is not shown.
    EXPECT_TRUE(ui::controlWidget(DATAP_X)->isHidden());

    ui::setLabel(DATAP_X, "s");
    EXPECT_EQ(ui::label(DATAP_X), "s");
    ui::setLabelBackground(DATAP_X, 0x00FF00);
    EXPECT_EQ(ui::labelBackground(DATAP_X), 0x00FF00);
    ui::setValueBackground(DATAP_X, 0xFF0000);
    EXPECT_EQ(ui::valueBackground(DATAP_X), 0xFF0000);

    ui::setButtonColor(RECP_START, 0xFF0000);
    EXPECT_EQ(ui::buttonColor(RECP_START), 0xFF0000);
    // The cast is unchecked, so the control behind this id must really be a QPushButton.
    auto* b = static_cast<QPushButton*>(ui::controlWidget(RECP_START));
    // Colours are packed as 0xRRGGBB: 0xFF0000 has to arrive in the widget's palette as red 255,
    // green 0, blue 0.
    EXPECT_EQ(b->palette().color(QPalette::Button), QColor(0xFF, 0, 0));

    ui::setOperable(RECP_INTERVAL, false);
    EXPECT_FALSE(ui::isOperable(RECP_INTERVAL));
    ui::setLabel(MAINP_GO, "GO!");
    EXPECT_EQ(static_cast<QPushButton*>(ui::controlWidget(MAINP_GO))->text(), "GO!");
}

TEST_F(Attributes, RingItemsInsertDeleteRelabel) {
    EXPECT_EQ(ui::itemCount(PARAP1_TRIGGER), 6);
    // A count of -1 deletes from the index to the end: of six items, indexes 2 to 5 go and 0 and 1
    // stay.
    ui::deleteItems(PARAP1_TRIGGER, 2, -1);
    EXPECT_EQ(ui::itemCount(PARAP1_TRIGGER), 2);
    ui::insertItem(PARAP1_TRIGGER, 2, "EXT1", 2);
    // Index -1 appends. EXT1 has just taken index 2, so EXT2 lands at index 3, the last of four.
    ui::insertItem(PARAP1_TRIGGER, -1, "EXT2", 3);
    EXPECT_EQ(ui::itemCount(PARAP1_TRIGGER), 4);
    EXPECT_EQ(ui::itemLabel(PARAP1_TRIGGER, 3), "EXT2");
    EXPECT_EQ(ui::itemValue(PARAP1_TRIGGER, 3), 3);
    // Relabelling leaves the item's value alone, so index 1 still stands for 1.
    ui::setItemLabel(DATAP_SOURCE, 1, "s/i");
    EXPECT_EQ(ui::itemLabel(DATAP_SOURCE, 1), "s/i");
    EXPECT_EQ(ui::itemValue(DATAP_SOURCE, 1), 1);

    // The server list keeps the typed text while its list changes.
    ui::setValue(INTERFACEP_SERVER, "sensor-7");
    ui::insertItem(INTERFACEP_SERVER, 0, "10.0.0.1", 0);
    EXPECT_EQ(ui::itemIndexOf(INTERFACEP_SERVER, "10.0.0.1"), 0);
    EXPECT_EQ(ui::text(INTERFACEP_SERVER), "sensor-7");
}

TEST_F(Attributes, TableCellsColoursAndLabels) {
    EXPECT_EQ(ui::rowCount(PARAP2_HOLDTABLE), 32);
    EXPECT_EQ(ui::columnCount(TTP_TABLE), 6);
    // Cells are addressed column first, then row. This table has six columns, so 31 can only be
    // the row.
    ui::setCell(TTP_TABLE, 3, 31, 65535);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 3, 31), 65535);
    ui::setCell(TAP_TABLE, 1, 2, "left conveyor, blue cap");
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 2), "left conveyor, blue cap");
    // Rows count from 1: row 32 is the last of the 32 rows checked above.
    ui::setCellColor(PARAP2_HOLDTABLE, 2, 32, 0x400080);
    EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, 32), 0x400080);
    ui::setRowLabelColor(TTP_TABLE, 5, 0x008000);
    EXPECT_EQ(ui::rowLabelColor(TTP_TABLE, 5), 0x008000);

    ui::setColumnLabel(TTP_TABLE, 3, "siTO");
    ui::setColumnLabelVisible(TTP_TABLE, 3, false);
    EXPECT_FALSE(ui::isColumnLabelVisible(TTP_TABLE, 3));
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 3), "siTO");  // kept while hidden
    ui::setColumnLabel(TTP_TABLE, 3, "CTO");           // relabelled while hidden
    ui::setColumnLabelVisible(TTP_TABLE, 3, true);
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 3), "CTO");

    ui::setActiveCell(TEACHP1_VALUES, 1, 100);
    // Both start at 0, so an activeCell() that wrote nothing would fail the checks below.
    int col = 0, row = 0;
    ui::activeCell(TEACHP1_VALUES, &col, &row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 100);
}

TEST_F(Attributes, PanelsShowHideAndUnknownResources) {
    EXPECT_LT(ui::loadPanel(0, 99), 0);
    ui::showPanel(colbigpanel);
    EXPECT_TRUE(ui::isPanelVisible(colbigpanel));
    ui::hidePanel(colbigpanel);
    EXPECT_FALSE(ui::isPanelVisible(colbigpanel));
    EXPECT_EQ(ui::panelOf(DATAP_STATUS), datapanel);
}

TEST(Popups, ResponderAnswersFromItsScript) {
    test::ScriptedResponder r;
    r.confirmAnswers = {false, true};
    r.fileAnswers.push_back({ui::FileExisting, "/data/run1.dat"});
    // At 300 characters this path cannot fit the 260-byte buffer used below, which makes the
    // second file answer the refused one.
    r.fileAnswers.push_back({ui::FileNew, QString(300, 'x')});
    ui::messagePopup("INFO!", "File has been saved!");
    EXPECT_FALSE(ui::confirmPopup("ATTENTION!", "sure?"));
    EXPECT_TRUE(ui::confirmPopup("ATTENTION!", "sure?"));
    EXPECT_TRUE(ui::confirmPopup("ATTENTION!", "sure?"));  // script used up: yes
    char path[260] = "unchanged";
    EXPECT_EQ(ui::fileSelectPopup("RecordFile.dat", "*.dat", "FILENAME!", path, 260),
              ui::FileExisting);
    EXPECT_STREQ(path, "/data/run1.dat");
    // A path longer than the caller's buffer is refused, not cut short.
    EXPECT_EQ(ui::fileSelectPopup("a", "*", "t", path, 260), ui::FileNone);
    // The refusal leaves the buffer as the first selection filled it, with no partial copy.
    EXPECT_STREQ(path, "/data/run1.dat");
    // Both scripted file answers are used up by now, so this FileNone has another cause than the
    // one before.
    EXPECT_EQ(ui::fileSelectPopup("a", "*", "t", path, 260), ui::FileNone);  // cancel
    EXPECT_EQ(r.count("INFO!", "File has been saved!"), 1);
    // Pop-ups are recorded in call order from index 0: one message, three questions, then the
    // first file selection at 4. A pop-up added earlier in the test shifts this index.
    EXPECT_EQ(r.popups[4].kind, "file");
    EXPECT_EQ(r.popups[4].title, "FILENAME!");
    EXPECT_EQ(r.popups[4].text, "RecordFile.dat");
}

}  // namespace
