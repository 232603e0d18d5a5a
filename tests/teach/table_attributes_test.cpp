// The table-attributes page on the real panels: colours by hand and automatically, the file
// written and read back, the start-up file, and files that cannot be used or written.
#include "teach/table_attributes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <csignal>

#include "app/startup.h"
#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "teach/table_attributes_file.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

const int32_t kBuiltin[15] = {0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0,
                              0xFFFF00, 0x808000, 0x800080, 0x80FFFF, 0xFF0080,
                              0x400080, 0xFF00FF, 0x008000, 0x408080, 0x800000};

class TableAttributesPage : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        for (int i = 0; i < 45; ++i) sicolarr[i] = kBuiltin[i % 15];
        writeFile("ComSettings.cfg", test::settingsWithoutSensor());
        InitAll();
    }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Saves through the SAVE button to `path`.
    void saveTo(const QString& path) {
        popups.fileAnswers.push_back({ui::FileNew, path});
        test::click(TAP_SAVE);
    }
    void loadFrom(const QString& path) {
        popups.fileAnswers.push_back({ui::FileExisting, path});
        test::click(TAP_LOAD);
    }
    static void expectRowColour(int r, int rgb) {
        EXPECT_EQ(sicolarr[r], rgb) << r;
        EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, r + 1), rgb) << r;
        EXPECT_EQ(ui::cellColor(TAP_TABLE, 2, r + 1), rgb) << r;
        EXPECT_EQ(ui::cellColor(PARAP2_GROUPTABLE, 2, r + 1), rgb) << r;
        EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, r + 2), rgb) << r;
    }
    // Row r's text on the page, and in a saved file's lines, as UTF-8 bytes.
    static std::string rowText(int r) { return ui::cellText(TAP_TABLE, 1, r + 1).toStdString(); }
    static std::string line(const QList<QByteArray>& lines, int r) {
        return lines[45 + r].endsWith('\r') ? lines[45 + r].chopped(1).toStdString() : "<no CR>";
    }
    test::ScriptedResponder popups;
};

TEST_F(TableAttributesPage, BuiltInPaletteSavesAsTheFormatAndLoadsBackUnchanged) {
    saveTo(file("TableAttributes.cfg"));
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].kind, "file");
    EXPECT_EQ(popups.popups[0].title, "TableAttributes");
    EXPECT_EQ(popups.popups[0].text, "TableAttributes.cfg");
    QByteArray expected;
    for (int i = 0; i < 45; ++i)
        expected += QByteArray::number(kBuiltin[i % 15]).rightJustified(10, ' ') + "\r\n";
    for (int r = 0; r < 31; ++r) expected += "\r\n";
    EXPECT_EQ(read(file("TableAttributes.cfg")), expected);
    EXPECT_TRUE(read(file("TableAttributes.cfg")).startsWith("  16711680\r\n"));
    EXPECT_EQ(QString(file_name), file("TableAttributes.cfg"));

    loadFrom(file("TableAttributes.cfg"));
    for (int r = 0; r < 31; ++r) {
        expectRowColour(r, kBuiltin[r % 15]);
        EXPECT_EQ(ui::cellText(TAP_TABLE, 1, r + 1), "") << r;
    }
    EXPECT_EQ(popups.popups.size(), 2u) << "no message: the load worked";
}

TEST_F(TableAttributesPage, TextsAndColoursRoundTripOneLineEach) {
    ui::setValue(TAP_ROW, 0);
    ui::setValue(TAP_COLOR, 0x0000FF);
    test::click(TAP_SETROWCOLOR);
    expectRowColour(0, 0x0000FF);
    const QString longText(120, 'L');
    ui::setCell(TAP_TABLE, 1, 1, longText.toUtf8().constData());
    ui::setCell(TAP_TABLE, 1, 2, "first line\nsecond line");
    ui::setCell(TAP_TABLE, 1, 31, "last row");
    saveTo(file("a.cfg"));
    const QList<QByteArray> lines = read(file("a.cfg")).split('\n');
    ASSERT_EQ(lines.size(), 45 + 31 + 1);  // ends with a line end
    EXPECT_EQ(lines[45], longText.toUtf8() + "\r") << "saved whole";
    EXPECT_EQ(lines[46], "first line second line\r");

    for (int r = 1; r <= 31; ++r) ui::setCell(TAP_TABLE, 1, r, "");
    ApplyRowColor(0, 0xFF0000);
    loadFrom(file("a.cfg"));
    expectRowColour(0, 0x0000FF);
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), QString(99, 'L'));  // loaded as its first 99
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 2), "first line second line");
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 31), "last row");
}

// Texts in any script keep up to 99 characters, counted as characters and not as bytes:
// typed into the table, saved, loaded and saved again, they come back byte for byte.
TEST_F(TableAttributesPage, RowTextsOf99CharactersInAnyScriptSurviveSaveAndLoad) {
    const QByteArray rows[] = {
        QByteArray("\xC3\x9C").repeated(60),  // Ü, two bytes each
        QByteArray("\xC3\x9C").repeated(99),
        QByteArray("\xE2\x82\xAC").repeated(99),      // €, three bytes each
        QByteArray("\xF0\x9F\x98\x80").repeated(99),  // an emoji: four bytes, two UTF-16 units
        QByteArray(98, 'a') + "\xC3\x9F",             // ß last
        "Gr\xC3\xBCn matt, \xC3\x9F 3 \xE2\x80\x93 \xE2\x82\xAC",
    };
    const int n = int(sizeof rows / sizeof rows[0]);
    for (int r = 0; r < n; ++r) ui::setCell(TAP_TABLE, 1, r + 1, rows[r].constData());
    ui::setCell(TAP_TABLE, 1, 31, QByteArray("\xC3\x9C").repeated(120).constData());
    saveTo(file("a.cfg"));
    const QList<QByteArray> saved = read(file("a.cfg")).split('\n');
    ASSERT_EQ(saved.size(), 45 + 31 + 1);
    for (int r = 0; r < n; ++r) EXPECT_EQ(line(saved, r), rows[r].toStdString()) << r;
    EXPECT_EQ(line(saved, 30), QByteArray("\xC3\x9C").repeated(120).toStdString()) << "saved whole";

    for (int r = 1; r <= 31; ++r) ui::setCell(TAP_TABLE, 1, r, "");
    loadFrom(file("a.cfg"));
    for (int r = 0; r < n; ++r) EXPECT_EQ(rowText(r), rows[r].toStdString()) << r;
    EXPECT_EQ(rowText(30), QByteArray("\xC3\x9C").repeated(99).toStdString());

    saveTo(file("b.cfg"));
    const QList<QByteArray> again = read(file("b.cfg")).split('\n');
    ASSERT_EQ(again.size(), 45 + 31 + 1);
    for (int r = 0; r < n; ++r) EXPECT_EQ(line(again, r), rows[r].toStdString()) << r;
    EXPECT_EQ(line(again, 30), QByteArray("\xC3\x9C").repeated(99).toStdString());
}

// Files come as UTF-8, or, written on Windows by the earlier program, in its single-byte
// code page 1252. A file whose texts are not well-formed UTF-8 is read in that code page
// throughout; the table shows the characters and the next save writes them as UTF-8.
TEST_F(TableAttributesPage, TextsAreReadAsUtf8OrElseAsWindows1252AndSavedAsUtf8) {
    QByteArray colours;
    for (int i = 0; i < 45; ++i) colours += "  16711680\r\n";
    const struct {
        const char* what;
        QList<QByteArray> lines;     // the file's text lines
        QList<QByteArray> expected;  // the rows' texts as UTF-8
    } cases[] = {
        {"UTF-8, 120 two-byte characters",
         {QByteArray("\xC3\x9C").repeated(120)},
         {QByteArray("\xC3\x9C").repeated(99)}},
        {"UTF-8, cut after a three-byte character",
         {QByteArray(98, 'a') + "\xE2\x82\xAC" + "b"},
         {QByteArray(98, 'a') + "\xE2\x82\xAC"}},
        {"UTF-8, 100 four-byte characters",
         {QByteArray("\xF0\x9F\x98\x80").repeated(100)},
         {QByteArray("\xF0\x9F\x98\x80").repeated(99)}},
        {"1252, umlauts and the euro sign",
         {"\xDC"
          "bersicht",
          "Gr\xFCn \x80 5", "\xC4\xD6\xE4\xF6\xFC\xDF"},
         {"\xC3\x9C"
          "bersicht",
          "Gr\xC3\xBCn \xE2\x82\xAC 5", "\xC3\x84\xC3\x96\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"}},
        {"1252, 120 euro signs kept as 99",
         {QByteArray("\x80").repeated(120)},
         {QByteArray("\xE2\x82\xAC").repeated(99)}},
        {"1252, quotes; a tab and an unassigned byte as blanks",
         {"\x93q\x94\tx\x81y"},
         {"\xE2\x80\x9Cq\xE2\x80\x9D x y"}},
        {"1252, as an overlong UTF-8 form would read", {"a\xC0\xAF"}, {"a\xC3\x80\xC2\xAF"}},
        {"1252, as a UTF-8 surrogate would read",
         {"\xED\xA0\x80"},
         {"\xC3\xAD\xC2\xA0\xE2\x82\xAC"}},
        {"1252, a lead byte at the line end", {"caf\xC3"}, {"caf\xC3\x83"}},
        // One line that is not UTF-8 decides for the whole file.
        {"1252 throughout, though line 46 alone would be UTF-8",
         {"\xC3\x9C", "\xDC"},
         {"\xC3\x83\xC5\x93", "\xC3\x9C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("in.cfg", colours + c.lines.join("\r\n") + "\r\n");
        loadFrom(file("in.cfg"));
        for (int r = 0; r < c.expected.size(); ++r)
            EXPECT_EQ(rowText(r), c.expected[r].toStdString()) << r;
        saveTo(file("out.cfg"));
        const QList<QByteArray> saved = read(file("out.cfg")).split('\n');
        ASSERT_EQ(saved.size(), 45 + 31 + 1);
        for (int r = 0; r < c.expected.size(); ++r)
            EXPECT_EQ(line(saved, r), c.expected[r].toStdString()) << r;
    }
    for (const auto& p : popups.popups) EXPECT_NE(p.title, "ATTENTION!") << p.text.toStdString();
}

TEST_F(TableAttributesPage, AutomaticModeDimsTheManualControlsAndShowsTheColourField) {
    test::chooseValue(TAP_COLORMODE, 1);
    for (int c : {int(TAP_ROW), int(TAP_COLOR), int(TAP_SETROWCOLOR)})
        EXPECT_TRUE(ui::isDimmed(c)) << c;
    EXPECT_TRUE(ui::isVisible(DATAP_COLORBOX));
    test::chooseValue(TAP_COLORMODE, 0);
    for (int c : {int(TAP_ROW), int(TAP_COLOR), int(TAP_SETROWCOLOR)})
        EXPECT_FALSE(ui::isDimmed(c)) << c;
    EXPECT_FALSE(ui::isVisible(DATAP_COLORBOX));
}

TEST_F(TableAttributesPage, StartupFileGoesToTheProgramDirectoryAndIsUsedAtTheNextStart) {
    QDir(dir()).mkdir("elsewhere");
    saveTo(file("elsewhere/x.cfg"));  // the last file chosen lies in another folder
    ui::setCell(TAP_TABLE, 1, 5, "glossy red");
    ApplyRowColor(4, 0x123456);
    test::click(TAP_SETSTARTUP);
    EXPECT_EQ(QString(file_name), file("StartupFile.cfg"));
    EXPECT_EQ(popups.count("INFO!", "File has been saved as \nstartup configuration file."), 1);
    EXPECT_TRUE(read(file("StartupFile.cfg")).contains("   1193046\r\n"));

    ApplyRowColor(4, 0xFF80C0);
    ui::setCell(TAP_TABLE, 1, 5, "");
    InitAll();  // the next start
    expectRowColour(4, 0x123456);
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 5), "glossy red");
}

// A start-up file the last start could not use still holds the row texts somebody wrote.
// The start names it; SET AS STARTUP FILE replaces it only when the operator confirms.
TEST_F(TableAttributesPage, DamagedStartupFileIsNamedAtStartAndReplacedOnlyWhenConfirmed) {
    EXPECT_TRUE(popups.popups.empty()) << "no start-up file, nothing said";
    QByteArray damaged;
    for (int i = 0; i < 45; ++i)
        damaged += (i == 6 ? QByteArray("  glossy  ") : QByteArray("    255")) + "\r\n";
    for (int r = 0; r < 31; ++r) damaged += "description " + QByteArray::number(r) + "\r\n";
    writeFile("StartupFile.cfg", damaged);
    const std::string named = "The file \n" + file("StartupFile.cfg").toStdString() +
                              "\nholds no colour number in line 7.";

    InitAll();  // the next start
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups.popups[0].text.toStdString(), named + " Nothing was changed.");
    expectRowColour(6, kBuiltin[6]);
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), "");

    // No: the file stays as it is, and nothing claims it was saved.
    popups.popups.clear();
    popups.confirmAnswers = {false};
    test::click(TAP_SETSTARTUP);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].kind, "confirm");
    EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups.popups[0].text.toStdString(),
              named + "\nReplace it with the present table attributes?");
    EXPECT_EQ(read(file("StartupFile.cfg")), damaged);

    // Yes: replaced by what the page holds.
    popups.popups.clear();
    popups.confirmAnswers = {true};
    test::click(TAP_SETSTARTUP);
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_EQ(popups.popups[0].kind, "confirm");
    EXPECT_EQ(popups.count("INFO!", "File has been saved as \nstartup configuration file."), 1);
    EXPECT_TRUE(read(file("StartupFile.cfg")).startsWith("  16711680\r\n"));

    // A start-up file that loads is replaced without a question.
    popups.popups.clear();
    test::click(TAP_SETSTARTUP);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].title, "INFO!");
}

TEST_F(TableAttributesPage, FilesThatCannotBeUsedChangeNothingAndSaySo) {
    QByteArray good;
    for (int i = 0; i < 45; ++i)
        good += QByteArray::number(0x111111).rightJustified(10, ' ') + "\r\n";
    const struct {
        const char* what;
        QByteArray content;
        bool loads;
        int badLine;                 // named in the message
        const char* said = nullptr;  // instead of a line: why the file is not read at all
    } cases[] = {
        {"44 numbers", good.left(44 * 12), false, 45},
        {"text for a number", QByteArray(good).replace(12 * 6, 10, "    purple"), false, 7},
        {"empty", "", false, 1},
        // Larger than any file of 76 lines: not read at all.
        {"10 MB of digits", QByteArray(10 << 20, '7'), false, 0,
         "cannot be read: it is larger than 1048576 bytes. Nothing was changed."},
        {"binary", QByteArray(4096, '\xff'), false, 1},
        {"no final line end, LF only", QByteArray(good).replace("\r\n", "\n") + "row 0 text", true,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 0; r < 31; ++r) ApplyRowColor(r, kBuiltin[r % 15]);
        ui::setCell(TAP_TABLE, 1, 1, "kept");
        writeFile("in.cfg", c.content);
        popups.popups.clear();
        loadFrom(file("in.cfg"));
        if (c.loads) {
            expectRowColour(3, 0x111111);
            EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), "row 0 text");
            EXPECT_EQ(popups.popups.size(), 1u);
            continue;
        }
        expectRowColour(3, kBuiltin[3]);
        EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), "kept");
        ASSERT_EQ(popups.popups.size(), 2u);
        EXPECT_EQ(popups.popups[1].title, "ATTENTION!");
        EXPECT_TRUE(popups.popups[1].text.contains(file("in.cfg")))
            << popups.popups[1].text.toStdString();
        EXPECT_TRUE(popups.popups[1].text.contains(c.said ? QString(c.said)
                                                          : QString("line %1.").arg(c.badLine)))
            << popups.popups[1].text.toStdString();
    }
    popups.popups.clear();
    loadFrom(file("not-there.cfg"));
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_TRUE(popups.popups[1].text.contains("cannot be read"));

    // A folder chosen as the file is named as such, not as a file without numbers.
    QDir(dir()).mkdir("folder.cfg");
    for (int r = 0; r < 31; ++r) ApplyRowColor(r, kBuiltin[r % 15]);
    ui::setCell(TAP_TABLE, 1, 1, "kept");
    popups.popups.clear();
    loadFrom(file("folder.cfg"));
    expectRowColour(3, kBuiltin[3]);
    EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), "kept");
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_EQ(popups.popups[1].title, "ATTENTION!");
    EXPECT_EQ(popups.popups[1].text.toStdString(),
              "The file \n" + file("folder.cfg").toStdString() +
                  "\ncannot be read: it is a folder. Nothing was changed.");
    // The file reader alone, too, finds it unreadable rather than a file without numbers.
    static TableAttributes attr;
    int badLine = -1;
    EXPECT_FALSE(
        ReadTableAttributesFile(file("folder.cfg").toLocal8Bit().constData(), &attr, &badLine));
    EXPECT_EQ(badLine, 0);
}

TEST_F(TableAttributesPage, FailedSavesAreReportedAndLeaveTheOldFileWhole) {
    // A folder that is gone, and a folder standing where the file should go.
    saveTo(file("gone/attr.cfg"));
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_EQ(popups.popups[1].title, "ATTENTION!");
    EXPECT_TRUE(popups.popups[1].text.contains(file("gone/attr.cfg")));

    QDir(dir()).mkdir("StartupFile.cfg");
    popups.popups.clear();
    test::click(TAP_SETSTARTUP);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups.count("INFO!", "File has been saved as \nstartup configuration file."), 0);

    // A good target holding an older file: afterwards exactly the new content, and no
    // temporary file left beside it.
    writeFile("old.cfg", QByteArray(5000, 'o'));
    ApplyRowColor(0, 0x00FF00);
    saveTo(file("old.cfg"));
    const QByteArray now = read(file("old.cfg"));
    EXPECT_TRUE(now.startsWith("     65280\r\n"));
    EXPECT_EQ(now.count('\n'), 76);
    EXPECT_EQ(QDir(dir()).entryList({"old.cfg*"}, QDir::Files).size(), 1);

    // A disk that fills up during the save (here: a file-size limit of 300 of the file's
    // 602 bytes) leaves the previous file whole and says so.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 300;
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ApplyRowColor(0, 0x0000FF);
    popups.popups.clear();
    saveTo(file("old.cfg"));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ASSERT_EQ(popups.popups.size(), 2u);
    EXPECT_EQ(popups.popups[1].title, "ATTENTION!");
    EXPECT_EQ(read(file("old.cfg")), now);
    EXPECT_EQ(QDir(dir()).entryList({"old.cfg*"}, QDir::Files).size(), 1);
}

// SAVE over a file that is there asks first; No writes nothing and keeps the old file.
TEST_F(TableAttributesPage, SavingOverAnExistingFileAsksFirst) {
    const char* replace = "File already exists! \nDo you want to replace it?";
    writeFile("old.cfg", "old bytes\r\n");
    ApplyRowColor(0, 0x00FF00);
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        popups.popups.clear();
        popups.confirmAnswers.push_back(yes);
        popups.fileAnswers.push_back({ui::FileExisting, file("old.cfg")});
        test::click(TAP_SAVE);
        EXPECT_EQ(popups.count("ATTENTION!", replace), 1);
        const QByteArray now = read(file("old.cfg"));
        EXPECT_EQ(now.startsWith("     65280\r\n"), yes) << now.left(40).toStdString();
        EXPECT_EQ(now == "old bytes\r\n", !yes);
    }
    popups.popups.clear();
    saveTo(file("new.cfg"));
    EXPECT_EQ(popups.count("ATTENTION!", replace), 0);
    EXPECT_TRUE(read(file("new.cfg")).startsWith("     65280\r\n"));
}

}  // namespace
