// The password pop-up in front of the offset calibration page, and the stored password.
#include "app/password.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "service/password_wait.h"
#include "support/app_fixture.h"
#include "support/denied_device.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// The waits' clock: seconds the test sets, so that no test waits for real.
double g_now = 0;
double testClock() { return g_now; }

// Past any wait after a wrong password.
void waitOut() { g_now += kPasswordWaitMax + 1; }

const char* const kWrongSaid = "Wrong password. \nPlease try again.";

class Password : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        writeFile("ComSettings.cfg", test::settingsWithoutSensor());
        InitAll();  // the program's directory and the masked 20-character entry
        ShowChildPanelTab(6);
        // The administrator's folder of the test's own, without a setting unless one is made.
        SetAdministratorFolder(QFile::encodeName(file("etc")).constData());
        g_now = 1000;
        SetServicePasswordClock(testClock);
    }
    void TearDown() override {
        ui::removeModal(passwordpanel);
        SetServicePasswordClock(nullptr);
        SetAdministratorFolder(nullptr);
        PanelsTest::TearDown();
    }
    QString administratorFile() const { return file("etc/ServicePassword.cfg"); }
    void writeAdministrators(const QByteArray& content) const {
        ASSERT_TRUE(QDir().mkpath(file("etc")));
        writeFile("etc/ServicePassword.cfg", content);
    }

    // The operator's right double click on the white-light page.
    static void openPopup() {
        QWidget* w = ui::panelWidget(calibpanel1);
        QTest::mouseDClick(w, Qt::RightButton, {}, QPoint(w->width() - 3, w->height() - 3));
    }
    static void enter(const char* text) {
        auto* e = static_cast<QLineEdit*>(ui::controlWidget(PASSWORDP_PASSWORD));
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void typeInto(int control, const char* text) {
        auto* e = static_cast<QLineEdit*>(ui::controlWidget(control));
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void changePassword(const char* pw, const char* again) {
        typeInto(CALIBP2_NEWPASSWORD, pw);
        typeInto(CALIBP2_REPEATPASSWORD, again);
        QTest::mouseClick(ui::controlWidget(CALIBP2_CHANGEPASSWORD), Qt::LeftButton);
    }
    QByteArray storedSetting() const {
        QFile f(file(kServicePasswordFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Password, RightDoubleClickOpensTheEmptiedPopup) {
    ui::setValue(PASSWORDP_PASSWORD, "leftover");
    openPopup();
    EXPECT_TRUE(ui::isPanelVisible(passwordpanel));
    EXPECT_EQ(ui::text(PASSWORDP_PASSWORD), "");
}

TEST_F(Password, WrongOrEmptyIsRejectedAndThePopupStays) {
    openPopup();
    // Exact and case-sensitive: near misses fail like anything else.
    for (const char* wrong : {"", "QUOKKA", "quokk", "quokkaa", " quokka", "wombat"}) {
        waitOut();
        test::ScriptedResponder popups;
        enter(wrong);
        ASSERT_EQ(popups.popups.size(), 1u) << '"' << wrong << '"';
        EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
        EXPECT_EQ(popups.popups[0].text, "Wrong password. \nPlease try again.");
        EXPECT_TRUE(ui::isPanelVisible(passwordpanel));
        EXPECT_TRUE(ui::isPanelVisible(calibpanel1));
        EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
        // The next try starts from an empty field, not after the rejected text.
        EXPECT_EQ(ui::text(PASSWORDP_PASSWORD).toStdString(), "") << '"' << wrong << '"';
    }
}

TEST_F(Password, RightPasswordOpensTheOffsetPage) {
    openPopup();
    test::ScriptedResponder popups;
    enter("quokka");
    EXPECT_TRUE(popups.popups.empty());
    EXPECT_FALSE(ui::isPanelVisible(passwordpanel));
    EXPECT_TRUE(ui::isPanelVisible(calibpanel2));
    EXPECT_FALSE(ui::isPanelVisible(calibpanel1));
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_CALIB), 0xC0C0C0);
}

TEST_F(Password, CloseBoxRemovesThePopupAndKeepsThePage) {
    openPopup();
    test::ScriptedResponder popups;
    ui::panelWidget(passwordpanel)->close();
    EXPECT_FALSE(ui::isPanelVisible(passwordpanel));
    EXPECT_TRUE(ui::isPanelVisible(calibpanel1));
    EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
    EXPECT_TRUE(popups.popups.empty());
}

// A password typed but not confirmed with Enter is dropped by the close box: closing only
// closes, whether the typed text was right or wrong.
TEST_F(Password, CloseBoxWithAnUnconfirmedEntryOnlyCloses) {
    for (const char* typed : {"quokka", "wrong"}) {
        SCOPED_TRACE(typed);
        ShowChildPanelTab(6);
        openPopup();
        test::ScriptedResponder popups;
        auto* e = static_cast<QLineEdit*>(ui::controlWidget(PASSWORDP_PASSWORD));
        e->setFocus();
        QTest::keyClicks(e, typed);
        ui::panelWidget(passwordpanel)->close();
        QApplication::processEvents();
        EXPECT_FALSE(ui::isPanelVisible(passwordpanel));
        EXPECT_TRUE(ui::isPanelVisible(calibpanel1));
        EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
        EXPECT_TRUE(popups.popups.empty());
    }
}

// The pop-up's button with this label, as the operator finds it.
QPushButton* popupButton(const char* label) {
    for (QPushButton* b : ui::panelWidget(passwordpanel)->findChildren<QPushButton*>())
        if (b->text() == label && b->isVisible()) return b;
    ADD_FAILURE() << "the password pop-up has no button " << label;
    return nullptr;
}

// OK does what Enter does: one try. Escape and CANCEL do what the close box does: close
// without a try, whatever was typed, and leave the page as it was.
TEST_F(Password, OkTriesTheEntryEscapeAndCancelOnlyClose) {
    struct Case {
        const char* typed;
        const char* how;  // "OK", "CANCEL", "Escape", or "Tab OK": to OK by Tab, then Space
        bool opensOffsets;
        int wrongSaid;
    };
    const Case cases[] = {
        {"quokka", "Escape", false, 0}, {"wombat", "Escape", false, 0},
        {"quokka", "CANCEL", false, 0}, {"wombat", "CANCEL", false, 0},
        {"quokka", "OK", true, 0},      {"wombat", "OK", false, 1},
        {"wombat", "Tab OK", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.how);
        waitOut();
        ShowChildPanelTab(6);
        openPopup();
        test::ScriptedResponder popups;
        auto* e = static_cast<QLineEdit*>(ui::controlWidget(PASSWORDP_PASSWORD));
        e->setFocus();
        QTest::keyClicks(e, c.typed);
        const std::string how = c.how;
        if (how == "Escape") {
            QTest::keyClick(e, Qt::Key_Escape);
        } else if (how == "Tab OK") {
            QTest::keyClick(e, Qt::Key_Tab);
            QPushButton* ok = popupButton("OK");
            ASSERT_NE(ok, nullptr);
            ASSERT_EQ(ui::panelWidget(passwordpanel)->focusWidget(), ok);  // Tab went to OK
            QTest::keyClick(ok, Qt::Key_Space);
        } else if (QPushButton* b = popupButton(c.how)) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QApplication::processEvents();
        EXPECT_EQ(popups.count("ATTENTION!", "Wrong password. \nPlease try again."), c.wrongSaid);
        EXPECT_EQ(popups.popups.size(), size_t(c.wrongSaid));
        EXPECT_EQ(ui::isPanelVisible(calibpanel2), c.opensOffsets);
        EXPECT_EQ(ui::isPanelVisible(calibpanel1), !c.opensOffsets);
        // A wrong try keeps the pop-up for the next one; everything else has closed it.
        EXPECT_EQ(ui::isPanelVisible(passwordpanel), c.wrongSaid > 0);
        EXPECT_EQ(ui::text(PASSWORDP_PASSWORD).toStdString(), "");
        ui::removeModal(passwordpanel);
    }
}

// The stored password is readable by its owner only, whatever the umask and whatever the
// file it replaces allowed.
TEST_F(Password, StoredPasswordIsTheOwnersAlone) {
    const mode_t before = ::umask(0);
    ASSERT_TRUE(SetServicePassword("numbat"));
    const QString path = file(kServicePasswordFile);
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0644), 0);
    ASSERT_TRUE(SetServicePassword("possum"));
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(before);
}

TEST_F(Password, ChangedPasswordIsStoredSaltedAndHashedOnly) {
    EXPECT_TRUE(storedSetting().isEmpty());  // nothing stored: the documented password applies
    ShowChildPanelTab(8);
    {
        test::ScriptedResponder popups;
        changePassword("numbat", "numbat");
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].title, "INFO!");
    }
    EXPECT_EQ(ui::text(CALIBP2_NEWPASSWORD), "");  // nothing left readable on the page
    EXPECT_EQ(ui::text(CALIBP2_REPEATPASSWORD), "");
    const QByteArray first = storedSetting();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains("numbat"));
    EXPECT_FALSE(first.contains("quokka"));
    EXPECT_FALSE(first.contains(QByteArray("numbat").toHex()));

    EXPECT_TRUE(ServicePasswordMatches("numbat"));
    EXPECT_FALSE(ServicePasswordMatches("quokka"));
    ShowChildPanelTab(6);
    openPopup();
    {
        test::ScriptedResponder popups;
        enter("quokka");
        EXPECT_EQ(popups.count("ATTENTION!", "Wrong password. \nPlease try again."), 1);
        waitOut();
        enter("numbat");
        EXPECT_TRUE(ui::isPanelVisible(calibpanel2));
    }

    // The same password again gets a new salt, so the files differ.
    ASSERT_TRUE(SetServicePassword("numbat"));
    EXPECT_NE(storedSetting(), first);
    EXPECT_TRUE(ServicePasswordMatches("numbat"));
}

// The service password is six lower-case letters, typed the same twice; anything else is
// refused with its reason, and the password stays as it was.
TEST_F(Password, UnacceptableChangesAreRefusedWithTheirReason) {
    ShowChildPanelTab(8);
    const char* tooShort =
        "The new password is too short. \nIt must have six lower-case letters (a to z).";
    const char* tooLong =
        "The new password is too long. \nIt must have six lower-case letters (a to z).";
    const char* otherCharacters =
        "The new password holds other characters. \nIt must have six lower-case letters (a to z).";
    const char* differ = "The two entries differ. \nPlease try again.";
    struct Case {
        const char* pw;
        const char* again;
        const char* said;
    };
    const Case cases[] = {
        {"", "", tooShort},
        {"emu", "emu", tooShort},
        {"kiwis", "kiwis", tooShort},
        {"wombats", "wombats", tooLong},
        {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", tooLong},
        {"Quokka", "Quokka", otherCharacters},
        {"kiwi-7", "kiwi-7", otherCharacters},
        {"numba7", "numba7", otherCharacters},
        {"ab cde", "ab cde", otherCharacters},
        {"kiwi-77", "kiwi-77", otherCharacters},
        {"numbat", "numbah", differ},
        {"numbat", "", differ},
        {"numbat", "NUMBAT", differ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.pw << "\" / \"" << c.again << '"');
        test::ScriptedResponder popups;
        changePassword(c.pw, c.again);
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
        EXPECT_EQ(popups.popups[0].text.toStdString(), c.said);
        EXPECT_EQ(ui::text(CALIBP2_NEWPASSWORD), "");
        EXPECT_EQ(ui::text(CALIBP2_REPEATPASSWORD), "");
    }
    EXPECT_FALSE(SetServicePassword("kiwi-77"));  // nor can it be stored any other way
    EXPECT_TRUE(storedSetting().isEmpty());
    EXPECT_TRUE(ServicePasswordMatches("quokka"));
}

// A setting file that is there but cannot be used refuses every password (the one it held
// before it was spoilt and the initial one alike) and says which file it is and how to get
// back; only a file that is not there at all brings back the initial password.
TEST_F(Password, UnusableSettingRefusesEveryPassword) {
    ASSERT_TRUE(SetServicePassword("numbat"));
    const QByteArray good = storedSetting();
    ASSERT_GT(good.size(), 100);
    const QString path = file(kServicePasswordFile);
    const std::string local = QFile::encodeName(path).toStdString();
    const QByteArray binary("\0\xff\x01pbkdf2", 10);
    struct Case {
        const char* what;
        const char* why;
    };
    const Case cases[] = {
        {"cut short", "no service password setting"},
        {"without its last digit", "no service password setting"},
        {"empty", "empty"},
        {"garbage", "no service password setting"},
        {"binary", "no service password setting"},
        {"too large", "larger than 4096 bytes"},
        {"a FIFO", "not a regular file"},
        {"a folder", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        const std::string what = c.what;
        if (what == "cut short") writeFile(kServicePasswordFile, good.left(40));
        if (what == "without its last digit") writeFile(kServicePasswordFile, good.chopped(2));
        if (what == "empty") writeFile(kServicePasswordFile, "");
        if (what == "garbage") writeFile(kServicePasswordFile, "sha256:zz:12\n");
        if (what == "binary") writeFile(kServicePasswordFile, binary);
        if (what == "too large") writeFile(kServicePasswordFile, good + QByteArray(4096, '#'));
        if (what == "a FIFO") {
            ASSERT_EQ(::mkfifo(local.c_str(), 0600), 0);
        }
        if (what == "a folder") {
            ASSERT_TRUE(QDir().mkdir(path));
        }

        EXPECT_FALSE(ServicePasswordMatches("numbat"));
        EXPECT_FALSE(ServicePasswordMatches("quokka"));
        ShowChildPanelTab(6);
        openPopup();
        test::ScriptedResponder popups;
        enter("numbat");
        enter("quokka");
        const QString said = "The service password setting " + path + " cannot be used (" + c.why +
                             "), so no password is accepted. \nDeleting that file restores the "
                             "initial password.";
        ASSERT_EQ(popups.popups.size(), 2u);
        EXPECT_EQ(popups.count("ATTENTION!", said), 2) << popups.popups[0].text.toStdString();
        EXPECT_TRUE(ui::isPanelVisible(passwordpanel));
        EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
        ui::removeModal(passwordpanel);
        if (what == "a folder") {
            ASSERT_TRUE(QDir().rmdir(path));
        }
    }

    // One its user may not read, a real refusal of the system whoever runs the test.
    QFile::remove(path);
    writeFile(kServicePasswordFile, good);
    {
        test::DeniedDevice denied(local);
        ASSERT_TRUE(denied.ok()) << denied.error();
        EXPECT_FALSE(ServicePasswordMatches("numbat"));
        const PasswordTry t = TryServicePassword("numbat");
        EXPECT_EQ(t.outcome, PasswordTry::Unusable);
        EXPECT_EQ(t.why.toStdString(), "Permission denied");
        // Run as root, the dropped user cannot look into the test's folder at all: then the
        // administrator's file there cannot be read either, and it is the one named.
        if (!denied.asRoot()) {
            EXPECT_EQ(t.file, path);
        }
    }
    EXPECT_TRUE(ServicePasswordMatches("numbat"));  // the same file, readable again

    // Deleted, it is gone as a setting: the initial password applies again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(ServicePasswordMatches("quokka"));
    EXPECT_FALSE(ServicePasswordMatches("numbat"));
}

// After a wrong password the next try waits: 1 s, doubling with each wrong one to at most
// 30 s. A try before its time is refused unchecked, the right password too, with the time
// still to wait; the pop-up stays for the next one. The right password starts again at 1 s.
TEST_F(Password, WrongPasswordMakesTheNextTryWait) {
    const QString oneSecond =
        "After a wrong password the next try must wait. \nPlease try again in 1 second.";
    auto seconds = [](int n) {
        return QString(
                   "After a wrong password the next try must wait. \nPlease try again in "
                   "%1 seconds.")
            .arg(n);
    };
    openPopup();
    test::ScriptedResponder popups;
    enter("wombat");
    EXPECT_EQ(popups.count("ATTENTION!", kWrongSaid), 1);
    enter("quokka");  // at once: refused, unchecked
    g_now += 0.5;
    enter("quokka");  // half a second left, said as a whole one
    ASSERT_EQ(popups.popups.size(), 3u);
    EXPECT_EQ(popups.count("ATTENTION!", oneSecond), 2);
    EXPECT_TRUE(ui::isPanelVisible(passwordpanel));
    EXPECT_FALSE(ui::isPanelVisible(calibpanel2));

    // Closing the pop-up does not end the wait.
    ui::panelWidget(passwordpanel)->close();
    openPopup();
    enter("quokka");
    EXPECT_EQ(popups.count("ATTENTION!", oneSecond), 3);

    g_now += 0.6;  // the first second is over
    double wait = 1;
    for (const int expected : {2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(expected);
        popups.popups.clear();
        enter("wombat");  // checked: wrong
        enter("wombat");  // at once: the doubled wait
        g_now += expected - 0.5;
        enter("quokka");  // half a second before its end
        ASSERT_EQ(popups.popups.size(), 3u);
        EXPECT_EQ(popups.popups[0].text, kWrongSaid);
        EXPECT_EQ(popups.popups[1].text, seconds(expected));
        EXPECT_EQ(popups.popups[2].text, oneSecond);
        g_now += 0.6;
        wait = expected;
    }
    EXPECT_EQ(wait, kPasswordWaitMax);
    popups.popups.clear();
    enter("quokka");  // the last wait is over: checked, and right
    EXPECT_TRUE(popups.popups.empty());
    EXPECT_TRUE(ui::isPanelVisible(calibpanel2));

    ShowChildPanelTab(6);
    openPopup();
    enter("wombat");
    enter("wombat");
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_EQ(popups.popups[0].text, kWrongSaid);
    EXPECT_EQ(popups.popups[1].text, oneSecond);
}

// A clock read back before the wrong password (a test's, or one set back) never makes the
// wait longer than its own length.
TEST(PasswordWait, NeverLongerThanItsLength) {
    PasswordWait w;
    EXPECT_EQ(w.remaining(5), 0);
    w.wrong(100);
    EXPECT_EQ(w.remaining(100), 1);
    EXPECT_EQ(w.remaining(50), 1);
    EXPECT_EQ(w.remaining(101), 0);
}

// The administrator's setting in /etc/velmora, when it is there, is the one in force: the
// program folder's is not asked, CHANGE PASSWORD says who can change it and where, and a
// spoilt one refuses every password like the program folder's own.
TEST_F(Password, AdministratorsSettingTakesPrecedence) {
    ASSERT_TRUE(SetServicePassword("numbat"));
    const QByteArray own = storedSetting();
    ASSERT_TRUE(QDir().mkpath(file("etc")));
    ASSERT_TRUE(WritePasswordSettingFile(administratorFile(), "possum"));
    EXPECT_TRUE(ServicePasswordMatches("possum"));
    EXPECT_FALSE(ServicePasswordMatches("numbat"));
    EXPECT_FALSE(ServicePasswordMatches("quokka"));

    ShowChildPanelTab(8);
    {
        test::ScriptedResponder popups;
        changePassword("wallab", "wallab");
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
        EXPECT_EQ(popups.popups[0].text, "The service password is set by the administrator in " +
                                             administratorFile() +
                                             ". \nOnly the administrator can change it there.");
        EXPECT_EQ(ui::text(CALIBP2_NEWPASSWORD), "");
        EXPECT_EQ(ui::text(CALIBP2_REPEATPASSWORD), "");
    }
    EXPECT_FALSE(SetServicePassword("wallab"));
    EXPECT_EQ(storedSetting(), own);
    EXPECT_TRUE(ServicePasswordMatches("possum"));

    writeAdministrators("pbkdf2-sha256:100000:\n");
    EXPECT_FALSE(ServicePasswordMatches("numbat"));
    EXPECT_FALSE(ServicePasswordMatches("possum"));
    ShowChildPanelTab(6);
    openPopup();
    {
        test::ScriptedResponder popups;
        enter("numbat");
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].text,
                  "The service password setting " + administratorFile() +
                      " cannot be used (no service password setting), so no password is "
                      "accepted. \nOnly the administrator can repair it; deleting it brings "
                      "back the setting in the program's folder.");
        EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
    }

    ASSERT_TRUE(QFile::remove(administratorFile()));
    EXPECT_TRUE(ServicePasswordMatches("numbat"));
}

}  // namespace
