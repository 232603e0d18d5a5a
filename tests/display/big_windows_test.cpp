// The big colour-number and group windows: opened by a double click on their display,
// closed by a right click or the close box, and always holding the last frame's value.
#include <QTest>
#include <QWidget>

#include "app/startup.h"
#include "common/globals.h"
#include "display/live.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

class BigWindows : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        ResetParameterVariables();
        ui::setVisible(DATAP_GROUP, true);  // as with colour groups on
    }
};

struct Window {
    int display;  // on the data page
    int32_t* panel;
    int big;  // the large number in the window
};
const Window kWindows[] = {
    {DATAP_COLNO, &colbigpanel, COLBIGP_COLNO},
    {DATAP_GROUP, &grpbigpanel, GRPBIGP_GROUP},
};

TEST_F(BigWindows, RefreshedWhileHiddenAndShowTheLastFrameWhenOpened) {
    for (const Window& w : kWindows) ASSERT_FALSE(ui::isPanelVisible(*w.panel));
    dataCOL = 7;
    dataGroup = 4;
    SetPanelData();
    dataCOL = 255;  // the failure value is shown as it is
    dataGroup = 255;
    SetPanelData();
    for (const Window& w : kWindows) {
        EXPECT_FALSE(ui::isPanelVisible(*w.panel));
        EXPECT_EQ(ui::value(w.big), 255);
        QTest::mouseDClick(ui::controlWidget(w.display), Qt::LeftButton);
        EXPECT_TRUE(ui::isPanelVisible(*w.panel));
        EXPECT_EQ(ui::value(w.big), 255);
    }
}

// Before any frame there is no colour number: 0 would be a real one.
TEST_F(BigWindows, OpenBeforeAnyFrameShowsNoNumber) {
    for (const Window& w : kWindows) {
        QTest::mouseDClick(ui::controlWidget(w.display), Qt::LeftButton);
        EXPECT_TRUE(ui::isPanelVisible(*w.panel));
        EXPECT_FALSE(ui::showsNumber(w.big));
        EXPECT_EQ(ui::text(w.big), "");
    }
}

TEST_F(BigWindows, RightClickOrCloseBoxHidesOnlyThatWindow) {
    for (const Window& w : kWindows) {
        const Window& other = &w == &kWindows[0] ? kWindows[1] : kWindows[0];
        test::ScriptedResponder popups;
        // Right click on the big number, on the window itself, and the close box.
        for (int way = 0; way < 3; ++way) {
            ui::showPanel(*w.panel);
            ui::showPanel(*other.panel);
            QWidget* win = ui::panelWidget(*w.panel);
            if (way == 0) QTest::mouseClick(ui::controlWidget(w.big), Qt::RightButton);
            if (way == 1) QTest::mouseClick(win, Qt::RightButton, {}, QPoint(2, win->height() - 2));
            if (way == 2) win->close();
            EXPECT_FALSE(ui::isPanelVisible(*w.panel)) << w.big << " way " << way;
            EXPECT_TRUE(ui::isPanelVisible(*other.panel)) << w.big << " way " << way;
        }
        EXPECT_TRUE(popups.popups.empty());
    }
}

TEST_F(BigWindows, LeftClicksAndOtherEventsLeaveThemAlone) {
    ui::showPanel(colbigpanel);
    QWidget* win = ui::panelWidget(colbigpanel);
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(2, win->height() - 2));
    QTest::mouseDClick(win, Qt::LeftButton, {}, QPoint(2, win->height() - 2));
    EXPECT_TRUE(ui::isPanelVisible(colbigpanel));
    // A single click on the colour-number display does not open anything.
    QTest::mouseClick(ui::controlWidget(DATAP_GROUP), Qt::LeftButton);
    EXPECT_FALSE(ui::isPanelVisible(grpbigpanel));
}

}  // namespace
