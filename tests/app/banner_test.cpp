// The banner's contact lines: the integrator's Contact.cfg, the administrator's ahead of the
// program directory's, and the program's name alone without either.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <string>

#include "app/branding.h"
#include "app/contact_file.h"
#include "app/system_folder.h"
#include "common/globals.h"
#include "support/app_fixture.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// Puts both places a contact file can come from under the test's control: the program directory is
// the fixture's own folder, and the administrator's folder is "etc" inside it. Tests write
// Contact.cfg into either one, then look at the main panel's labels or at BannerContact()
// directly.
class Banner : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        // The program's directory as start-up makes it.
        std::snprintf(proj_dir, sizeof proj_dir, "%s", QFile::encodeName(dir()).constData());
        QDir(dir()).mkdir("etc");
        SetAdministratorFolder(QFile::encodeName(file("etc")).constData());
    }
    void TearDown() override {
        // The administrator folder is set outside the fixture object, so it would otherwise still
        // point at this test's folder in the tests that follow.
        SetAdministratorFolder(nullptr);
        PanelsTest::TearDown();
    }
    // The texts of the main panel's labels, one a line.
    static std::string mainPanelTexts() {
        // The line break after each text lets a search tell where a label's text ends.
        std::string all;
        for (const QLabel* l : ui::panelWidget(mainpanel)->findChildren<QLabel*>())
            if (!l->text().isEmpty()) all += l->text().toStdString() + "\n";
        return all;
    }
};

TEST_F(Banner, WithoutAContactFileShowsTheProgramsNameAndNoDemo) {
    ShowLogo(5);
    const std::string texts = mainPanelTexts();
    EXPECT_NE(texts.find("Velmora V3.2\n"), std::string::npos) << texts;
    // "Velmora V3.2\n" does not contain "Velmora\n", so this needs a second text beyond the one
    // found above.
    EXPECT_NE(texts.find("Velmora\n"), std::string::npos) << texts;
    for (const char* word : {"Demo", "demo", "support contact"})
        EXPECT_EQ(texts.find(word), std::string::npos) << word << " in:\n" << texts;
}

TEST_F(Banner, ShowsTheInstalledContactLines) {
    // The CR LF endings matter: the searches below expect the line break right after the text, so
    // a CR left in a label would fail them.
    writeFile("Contact.cfg", "Acme Sensors GmbH\r\n+49 30 1234567\r\nwww.acme.example\r\n");
    ShowLogo(5);
    const std::string texts = mainPanelTexts();
    for (const char* line : {"Acme Sensors GmbH\n", "+49 30 1234567\n", "www.acme.example\n"})
        EXPECT_NE(texts.find(line), std::string::npos) << line << " not in:\n" << texts;
    EXPECT_EQ(texts.find("Demo"), std::string::npos) << texts;
}

TEST_F(Banner, TheAdministratorsFileComesFirstAndAnUnreadableOneIsPassedOver) {
    // This file stays in place for all three rows, so only what lies in "etc" decides the result.
    writeFile("Contact.cfg", "Own folder\n");
    const QString etcFile = QDir(file("etc")).filePath("Contact.cfg");
    const struct {
        const char* name;
        const char* etc;  // nullptr: none; "/": a folder of that name
        const char* first;
    } table[] = {
        {"only the program directory's", nullptr, "Own folder"},
        {"both", "Integrator\n0800 1\nexample.org\n", "Integrator"},
        {"the administrator's is a folder", "/", "Own folder"},
    };
    for (const auto& t : table) {
        // The previous row may have left a file or a folder under this name. Each call removes
        // just one kind and fails harmlessly on the other, so the results are not checked.
        QFile::remove(etcFile);
        QDir().rmdir(etcFile);
        if (t.etc && std::string(t.etc) == "/") {
            // A folder called Contact.cfg exists but cannot be read as a file, so the search has
            // to go on to the program directory.
            ASSERT_TRUE(QDir().mkdir(etcFile));
        } else if (t.etc) {
            // Closed at the end of this block, which puts the bytes on disk before BannerContact()
            // looks for them.
            QFile f(etcFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.etc);
        }
        EXPECT_EQ(BannerContact().line[0], t.first) << t.name;
    }
    // Nowhere a file: the program's name.
    QDir().rmdir(etcFile);
    QFile::remove(file("Contact.cfg"));
    EXPECT_EQ(BannerContact().line[0], "Velmora");
    EXPECT_EQ(BannerContact().line[1], "");
}

// Feeds bytes straight to the parser, so no fixture or folder is needed. In the last case 59 x and
// the two-byte character are kept, 61 bytes in all, and "yz" is dropped.
TEST(ContactFile, LinesAreCleanedAndCut) {
    const std::string longName(70, 'x');
    const struct {
        const char* name;
        std::string bytes;
        ContactLines want;
    } table[] = {
        {"plain", "A\nB\nC\n", {{"A", "B", "C"}}},
        {"no final break, CRs", "A\r\nB\r\nC", {{"A", "B", "C"}}},
        {"blanks and a tab", "  A  \n\tB\n", {{"A", "B", ""}}},
        {"an empty telephone line", "A\n\nC\n", {{"A", "", "C"}}},
        {"a fourth line is not read", "A\nB\nC\nD\n", {{"A", "B", "C"}}},
        {"empty", "", {{"", "", ""}}},
        {"too long", longName + "\n", {{std::string(kContactLineMax, 'x'), "", ""}}},
        // 59 x then a two-byte character and more: the cut keeps the character whole.
        {"cut between characters",
         std::string(59, 'x') + "\xC3\xA4" + "yz",
         {{std::string(59, 'x') + "\xC3\xA4", "", ""}}},
    };
    for (const auto& t : table) {
        const ContactLines got = ParseContactFile(t.bytes);
        // All three lines are compared, so a line that is absent from the input must come out
        // empty.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(got.line[i], t.want.line[i]) << t.name << " " << i;
    }
}

}  // namespace
