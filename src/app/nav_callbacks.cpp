// Callbacks of the tab buttons, the password pop-up of the offset calibration page and the
// service-password change on that page. Help texts on a right click come from the panel tables.
#include <QByteArray>
#include <QString>
#include <cmath>

#include "app/password.h"
#include "common/bindings.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

int tab(int event, int page) {
    if (event == ui::EventCommit) ShowChildPanelTab(page);
    return 0;
}

}  // namespace

// The interface page also ends a running GO loop: its settings must not change under it.
int CBF_ButtonConnect(int, int, int event) {
    if (event == ui::EventCommit) {
        EndAcquisitionLoop();
        ShowChildPanelTab(1);
    }
    return 0;
}

int CBF_ButtonPara1(int, int, int event) { return tab(event, 2); }
int CBF_ButtonTeachTable(int, int, int event) { return tab(event, 3); }
int CBF_ButtonPara2(int, int, int event) { return tab(event, 4); }
// The recorder page shows the controls of its mode, and in timed mode with a count the
// recording time of what the panel holds.
int CBF_ButtonRecorder(int, int, int event) {
    if (event != ui::EventCommit) return 0;
    InitRecordPanel();
    if (ui::intValue(RECP_MODE) == kRecTimedCount) CalcRecTime();
    ShowChildPanelTab(5);
    return 0;
}
int CBF_ButtonCalibrate(int, int, int event) { return tab(event, 6); }
int CBF_ButtonTableAttr(int, int, int event) { return tab(event, 7); }

// A right double click on the white-light page asks for the service password.
int CBF_CALIBP1(int, int event) {
    if (event == ui::EventRightDoubleClick) {
        ui::setValue(PASSWORDP_PASSWORD, "");
        ui::showModal(passwordpanel);
    }
    return 0;
}

namespace {

// One try of what was typed, by Enter or OK; a closed pop-up tries nothing. After a wrong
// password the next one is checked only once its wait is over: a try before is refused
// with the time still to wait, and the pop-up stays for it.
void tryServicePassword() {
    if (!ui::isPanelVisible(passwordpanel)) return;
    const QByteArray entered = ui::text(PASSWORDP_PASSWORD).left(kServicePasswordMax).toUtf8();
    // Tried once, then gone: a rejected text is not left masked in the field for the next
    // try to be typed after, and a right one not for the next person at the pop-up.
    ui::setValue(PASSWORDP_PASSWORD, "");
    const PasswordTry t = TryServicePassword(entered.constData());
    switch (t.outcome) {
        case PasswordTry::Right:
            ShowChildPanelTab(8);
            ui::removeModal(passwordpanel);
            break;
        case PasswordTry::Wrong:
            ui::messagePopup("ATTENTION!", "Wrong password. \nPlease try again.");
            break;
        case PasswordTry::Wait: {
            const int seconds = int(std::ceil(t.wait));
            ui::messagePopup(
                "ATTENTION!",
                QString("After a wrong password the next try must wait. \nPlease try again in "
                        "%1 %2.")
                    .arg(seconds)
                    .arg(seconds == 1 ? "second" : "seconds")
                    .toUtf8()
                    .constData());
            break;
        }
        case PasswordTry::Unusable:
            ui::messagePopup(
                "ATTENTION!",
                QString("The service password setting %1 cannot be used (%2), so no password "
                        "is accepted. \n%3")
                    .arg(t.file, t.why,
                         t.byAdministrator
                             ? QString("Only the administrator can repair it; deleting it "
                                       "brings back the setting in the program's folder.")
                             : QString("Deleting that file restores the initial password."))
                    .toUtf8()
                    .constData());
            break;
    }
}

// Giving up, by the close box, Escape or CANCEL: no page changes, and what was typed is gone.
void closePasswordPopup() {
    ui::removeModal(passwordpanel);
    ui::setValue(PASSWORDP_PASSWORD, "");
}

}  // namespace

int CBF_StringEnterPW(int, int, int event) {
    if (event == ui::EventCommit) tryServicePassword();
    return 0;
}

int CBF_ButtonPasswordOk(int, int, int event) {
    if (event == ui::EventCommit) tryServicePassword();
    return 0;
}

int CBF_ButtonPasswordCancel(int, int, int event) {
    if (event == ui::EventCommit) closePasswordPopup();
    return 0;
}

int CBF_PASSWORDP(int, int event) {
    if (event == ui::EventClose) closePasswordPopup();
    return 0;
}

// Reachable only behind the password, so whoever is here may set a new one: six lower-case
// letters, typed the same into both entries. A refusal says why.
int CBF_ButtonChangePW(int, int, int event) {
    if (event != ui::EventCommit) return 0;
    if (ServicePasswordByAdministrator()) {
        ui::messagePopup("ATTENTION!",
                         QString("The service password is set by the administrator in %1. "
                                 "\nOnly the administrator can change it there.")
                             .arg(AdministratorPasswordFile())
                             .toUtf8()
                             .constData());
        ui::setValue(CALIBP2_NEWPASSWORD, "");
        ui::setValue(CALIBP2_REPEATPASSWORD, "");
        return 0;
    }
    const QByteArray pw = ui::text(CALIBP2_NEWPASSWORD).toUtf8();
    const QByteArray again = ui::text(CALIBP2_REPEATPASSWORD).toUtf8();
    const char* refused = nullptr;
    switch (CheckNewServicePassword(pw.constData())) {
        case NewPasswordFault::TooShort:
            refused =
                "The new password is too short. \nIt must have six lower-case letters (a to z).";
            break;
        case NewPasswordFault::TooLong:
            refused =
                "The new password is too long. \nIt must have six lower-case letters (a to z).";
            break;
        case NewPasswordFault::OtherCharacters:
            refused =
                "The new password holds other characters. \nIt must have six lower-case letters "
                "(a to z).";
            break;
        case NewPasswordFault::None:
            break;
    }
    if (refused) {
        ui::messagePopup("ATTENTION!", refused);
    } else if (pw != again) {
        ui::messagePopup("ATTENTION!", "The two entries differ. \nPlease try again.");
    } else if (!SetServicePassword(pw.constData())) {
        ui::messagePopup("ATTENTION!", "The new password could not be stored.");
    } else {
        ui::messagePopup("INFO!", "The service password has been changed.");
    }
    ui::setValue(CALIBP2_NEWPASSWORD, "");
    ui::setValue(CALIBP2_REPEATPASSWORD, "");
    return 0;
}

void BindNavigationCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_ButtonConnect", CBF_ButtonConnect},
        {"CBF_ButtonPara1", CBF_ButtonPara1},
        {"CBF_ButtonTeachTable", CBF_ButtonTeachTable},
        {"CBF_ButtonPara2", CBF_ButtonPara2},
        {"CBF_ButtonRecorder", CBF_ButtonRecorder},
        {"CBF_ButtonCalibrate", CBF_ButtonCalibrate},
        {"CBF_ButtonTableAttr", CBF_ButtonTableAttr},
        {"CBF_StringEnterPW", CBF_StringEnterPW},
        {"CBF_ButtonPasswordOk", CBF_ButtonPasswordOk},
        {"CBF_ButtonPasswordCancel", CBF_ButtonPasswordCancel},
        {"CBF_ButtonChangePW", CBF_ButtonChangePW},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_CALIBP1", CBF_CALIBP1},
        {"CBF_PASSWORDP", CBF_PASSWORDP},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora
