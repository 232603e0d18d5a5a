// The end of the program with pop-ups open, on the real dialogs: a question with a file
// selection opened from it, a message from that and a menu from the message, each running
// its own event loop inside the one before. Ending the pop-ups closes all of them, each
// caller gets its Cancel answer, and no pop-up opens after.
//
// The end cannot be undone, so this is the one test of its program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <functional>

#include "support/scripted_responder.h"
#include "ui/toolkit.h"

namespace {

QWidget* openModal(const char* className) {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() && w->inherits(className) ? w : nullptr;
}

QWidget* openMenu() {
    QWidget* w = QApplication::activePopupWidget();
    return w && w->isVisible() && w->inherits("QMenu") ? w : nullptr;
}

bool anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

TEST(PopupsEnd, OpenPopUpsGiveTheirCancelAnswerAndNoneOpensAfter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::setResponder(nullptr);  // the real dialogs
    // They start in a folder of the test's own, the platform's again after the test.
    struct Documents {
        explicit Documents(const QString& d) { ui::setDocumentsFolder(d); }
        ~Documents() { ui::setDocumentsFolder({}); }
    } documents(dir.path());

    // Each step opens the next pop-up from inside the one open; the last ends them all.
    int stage = 0;
    char path[256] = "kept";
    ui::FileSelectResult fileAnswer = ui::FileExisting;
    bool fileReturned = false, messageReturned = false, menuReturned = false;
    QMenu menu;
    menu.addAction("first");
    menu.addAction("second");
    // A timer is not fired again while its own call waits in a pop-up: each look is a new
    // single shot, asked for before the look opens anything.
    QObject context;  // no look comes after the test
    std::function<void()> look = [&] {
        if (stage == 4) return;
        QTimer::singleShot(20, &context, look);
        if (stage == 0 && openModal("QMessageBox")) {
            stage = 1;
            fileAnswer =
                ui::fileSelectPopup("Rec.dat", "*.dat", "FILENAME!", path, int(sizeof path));
            fileReturned = true;
        } else if (stage == 1 && openModal("QFileDialog")) {
            stage = 2;
            ui::messagePopup("INFO!", "Inside the file selection.");
            messageReturned = true;
        } else if (stage == 2 && openModal("QMessageBox")) {
            stage = 3;
            menu.exec(QPoint(10, 10));
            menuReturned = true;
        } else if (stage == 3 && openMenu()) {
            stage = 4;
            ui::endPopups();
        }
    };
    // Without an end the pop-ups would wait for ever: after the deadline they are closed by
    // hand, and the test fails.
    QDeadlineTimer deadline(30000);
    bool closedByHand = false;
    QTimer watchdog;
    watchdog.setInterval(100);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (!deadline.hasExpired()) return;
        closedByHand = true;
        if (QWidget* m = QApplication::activePopupWidget()) m->close();
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    QTimer::singleShot(20, &context, look);
    watchdog.start();

    EXPECT_FALSE(ui::popupsEnded());
    const bool yes = ui::confirmPopup("ATTENTION!", "Replace it?");
    watchdog.stop();

    ASSERT_FALSE(closedByHand) << "the pop-ups were still open at stage " << stage;
    EXPECT_EQ(stage, 4);
    EXPECT_TRUE(ui::popupsEnded());
    EXPECT_TRUE(menuReturned);
    EXPECT_TRUE(messageReturned);
    EXPECT_TRUE(fileReturned);
    EXPECT_EQ(fileAnswer, ui::FileNone);
    EXPECT_STREQ(path, "kept");
    EXPECT_FALSE(yes);
    QApplication::processEvents();
    EXPECT_FALSE(anyWindowOpen());

    // From now on no pop-up is shown: each answers its Cancel at once, whatever the
    // operator (here a script) would have said.
    test::ScriptedResponder script;
    script.confirmAnswers = {true, true};
    const QString existing = dir.filePath("there.dat");
    script.fileAnswers = {{ui::FileExisting, existing}, {ui::FileNew, dir.filePath("new.dat")}};
    ui::messagePopup("ATTENTION!", "Not shown.");
    EXPECT_FALSE(ui::confirmPopup("ATTENTION!", "Not asked?"));
    EXPECT_EQ(ui::fileSelectPopup("a.dat", "*.dat", "FILENAME!", path, int(sizeof path)),
              ui::FileNone);
    EXPECT_EQ(ui::saveFileSelectPopup("a.dat", "*.dat", "FILENAME!", path, int(sizeof path)),
              ui::FileNone);
    EXPECT_STREQ(path, "kept");
    EXPECT_TRUE(script.popups.empty()) << script.popups.size();
}

}  // namespace
