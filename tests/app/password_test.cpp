// The password pop-up in front of the offset calibration page, and the stored password.
#include "app/password.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

class Password : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        writeFile("ComSettings.cfg", test::settingsWithoutSensor());
        InitAll();  // the program's directory and the masked 20-character entry
        ShowChildPanelTab(6);
    }
    void TearDown() override {
        ui::removeModal(passwordpanel);
        PanelsTest::TearDown();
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

TEST_F(Password, GarbledSettingFallsBackToTheDocumentedPassword) {
    writeFile(kServicePasswordFile, "sha256:zz:12\n");
    EXPECT_TRUE(ServicePasswordMatches("quokka"));
}

}  // namespace
