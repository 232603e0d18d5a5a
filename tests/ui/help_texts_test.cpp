// Every control that carries a help text shows it, with its title, on a right click.
#include <QTest>

#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using HelpTexts = test::PanelsTest;

// A right click where the operator clicks: the middle of the control, on whatever widget
// lies there (the text field inside a numeric control, the list of a ring, a table's cells).
void rightClickInTheMiddle(QWidget* w) {
    const QPoint middle = w->rect().center();
    QWidget* target = w->childAt(middle);
    if (!target) target = w;
    QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(w, middle));
}

TEST_F(HelpTexts, RightClickOnEveryControlShowsItsOwnText) {
    int checked = 0;
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        for (int i = 0; i < def->controlCount; ++i) {
            const ui::ControlDef& c = def->controls[i];
            if (!c.helpText) continue;
            test::ScriptedResponder popups;
            QWidget* w = ui::controlWidget(c.id);
            ASSERT_NE(w, nullptr) << c.name;
            ui::showPanel(ui::panelOf(c.id));
            ui::setVisible(c.id, true);
            rightClickInTheMiddle(w);
            ASSERT_EQ(popups.popups.size(), 1u) << c.name;
            EXPECT_EQ(popups.popups[0].title, QString::fromUtf8(c.helpTitle)) << c.name;
            EXPECT_EQ(popups.popups[0].text, QString::fromUtf8(c.helpText)) << c.name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(HelpTexts, TitlesAndSomeTextsAreTheProgramsWording) {
    struct Case {
        int control;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {MAINP_TAB_TABLEATTR, "Info", " Switch to table attributes."},
        {MAINP_STOP, "INFO!", " Stops data transfer from sensor to PC.\n\n Shortcut Key: F12. "},
        {TAP_SETSTARTUP, "Info", "Present table attributes will be set as startup file."},
        {DATAP_STATUS, "INFO!", " Displays interface status."},
        {CALIBP1_CALC, "INFO!", " Calculate the calibration factors for RED, GREEN and BLUE. "},
    };
    for (const Case& c : cases) {
        test::ScriptedResponder popups;
        ui::showPanel(ui::panelOf(c.control));
        rightClickInTheMiddle(ui::controlWidget(c.control));
        ASSERT_EQ(popups.popups.size(), 1u) << c.control;
        EXPECT_EQ(popups.popups[0].title, c.title);
        EXPECT_EQ(popups.popups[0].text, c.text);
    }
}

}  // namespace
