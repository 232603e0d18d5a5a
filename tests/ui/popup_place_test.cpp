// Pop-ups open centred over the window they belong to: the window in front, or the main
// window when no window is active (as without a window manager). Real widgets offscreen.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/wait_until.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

class PopupPlace : public test::PanelsTest {
protected:
    void TearDown() override {
        ui::removeModal(passwordpanel);
        PanelsTest::TearDown();
    }
    // Shows `owner` at top/left (the offscreen screen is 800 x 600: away from its centre and
    // its corner) and makes it the active window, or leaves no window active.
    void placeOwner(int32_t owner, int left, int top, bool active) {
        QWidget* w = ui::panelWidget(owner);
        ui::showPanel(mainpanel);
        if (owner != mainpanel) ui::showPanel(owner);
        w->move(left, top);
        if (active) {
            w->activateWindow();
            ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == w; }, 5000));
        } else {
            QApplication::setActiveWindow(nullptr);
            ASSERT_TRUE(
                test::waitUntil([&] { return QApplication::activeWindow() == nullptr; }, 5000));
        }
        ASSERT_TRUE(w->isVisible());
    }
    // Where the message box that `open` shows lies; it is closed again at once.
    static QRect messageBoxPlace(const std::function<void()>& open) {
        QRect seen;
        QDeadlineTimer deadline(10000);
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                // Seen once it has been placed, or given up on at the deadline.
                if (box->windowHandle() && box->windowHandle()->isExposed()) {
                    seen = box->frameGeometry();
                    box->reject();
                } else if (deadline.hasExpired()) {
                    box->reject();
                }
            }
        });
        look.start(20);
        open();
        return seen;
    }
};

const struct Owner {
    const char* name;
    int32_t* panel;
    int left, top;
    bool active;
} kOwners[] = {
    {"the main window, nothing active", &mainpanel, 450, 350, false},
    {"the active colour window", &colbigpanel, 420, 330, true},
};

TEST_F(PopupPlace, PasswordPopUpOpensCentredOverItsWindow) {
    for (const Owner& o : kOwners) {
        placeOwner(*o.panel, o.left, o.top, o.active);
        ui::showModal(passwordpanel);
        QWidget* popup = ui::panelWidget(passwordpanel);
        ASSERT_TRUE(test::waitUntil([&] { return popup->isVisible(); }, 5000));
        const QRect owner = ui::panelWidget(*o.panel)->frameGeometry();
        EXPECT_TRUE(owner.contains(popup->frameGeometry().center()))
            << o.name << ": pop-up " << popup->frameGeometry().x() << ","
            << popup->frameGeometry().y() << " owner " << owner.x() << "," << owner.y();
        ui::removeModal(passwordpanel);
    }
}

TEST_F(PopupPlace, MessagesAndQuestionsOpenCentredOverTheirWindow) {
    ui::setResponder(nullptr);  // the real dialogs
    for (const Owner& o : kOwners) {
        placeOwner(*o.panel, o.left, o.top, o.active);
        const QRect owner = ui::panelWidget(*o.panel)->frameGeometry();
        const QRect message =
            messageBoxPlace([] { ui::messagePopup("INFO!", "Parameters sent."); });
        ASSERT_FALSE(message.isNull()) << o.name;
        EXPECT_TRUE(owner.contains(message.center())) << o.name << ": message";
        placeOwner(*o.panel, o.left, o.top, o.active);
        const QRect question =
            messageBoxPlace([] { ui::confirmPopup("ATTENTION!", "Overwrite the file?"); });
        ASSERT_FALSE(question.isNull()) << o.name;
        EXPECT_TRUE(owner.contains(question.center())) << o.name << ": question";
    }
}

}  // namespace
