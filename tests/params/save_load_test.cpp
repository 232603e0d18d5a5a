// SEND and GET with the FILE target through the real panels: what a parameter file holds,
// what loading it shows, and what happens when a file cannot be written or used.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "param_file_fixture.h"
#include "params/modes.h"
#include "params/param_choices.h"
#include "support/fifo_watch.h"
#include "support/file_size_limit.h"

using namespace velmora;

namespace pftest {
namespace {

const QStringList kAllTriggers = {"CONT", "SELF", "EXT1", "EXT2", "EXT3", "EXT4"};

// A parameter set with a different value in nearly every word: external trigger EXT3 (so
// external teach is OFF), AC LED mode, s/i M, colour groups on, spares set, every row its own.
Words richImage() {
    Words w{};
    const uint16_t scalars[17] = {700, 300, 13,    1,     250, 1234, 17, 1,  4,
                                  0,   1,   40000, 65535, 1,   1,    5,  200};
    for (int i = 0; i < 17; ++i) w[i] = scalars[i];
    for (int i = 17; i < 30; ++i) w[i] = uint16_t(1000 + i);
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k) w[30 + 7 * r + k] = uint16_t(100 * r + 7 * k + 3);
        w[30 + 7 * r + 5] = uint16_t(r);
        w[30 + 7 * r + 6] = uint16_t(60000 - 11 * r);
    }
    return w;
}

// Another set: external teach ON, which takes the external triggers off the trigger ring.
Words otherImage() {
    Words w{};
    const uint16_t scalars[17] = {100, 900, 2, 0, 9, 50, 3, 1, 1, 1, 0, 1, 2, 0, 0, 0, 1};
    for (int i = 0; i < 17; ++i) w[i] = scalars[i];
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k) w[30 + 7 * r + k] = uint16_t(2 + k);
        w[30 + 7 * r + 6] = 77;
    }
    return w;
}

TEST_F(ParamFileTest, ASavedFileReadBackRestoresEveryParameterRowAndMode) {
    const Words rich = richImage();
    writeFile("rich.ini", fileOf(rich));
    getFrom(file("rich.ini"));
    ASSERT_TRUE(attentions().empty());
    ASSERT_EQ(test::shownWords(), rich);

    sendTo(file("saved.ini"));
    EXPECT_EQ(contentOf(file("saved.ini")), fileOf(rich));

    writeFile("other.ini", fileOf(otherImage()));
    getFrom(file("other.ini"));
    ASSERT_EQ(test::shownWords(), otherImage());
    EXPECT_EQ(triggerItems(), QStringList({"CONT", "SELF"}));
    EXPECT_FALSE(ui::isDimmed(PARAP1_EXTEACH));

    getFrom(file("saved.ini"));
    EXPECT_TRUE(attentions().empty());
    EXPECT_EQ(test::shownWords(), rich);
    // The controls themselves, not only what reading them back gives.
    EXPECT_EQ(triggerItems(), kAllTriggers);  // external teach OFF offers them again
    EXPECT_EQ(ui::intValue(PARAP1_TRIGGER), 4);
    EXPECT_EQ(ui::intValue(PARAP1_EXTEACH), 0);
    EXPECT_TRUE(ui::isDimmed(PARAP1_EXTEACH));  // an external trigger takes the teach input
    EXPECT_EQ(ui::intValue(PARAP1_LEDMODE), 1);
    EXPECT_EQ(ui::intValue(PARAP1_CALCMODE), 1);
    EXPECT_EQ(ui::intValue(PARAP1_EVALMODE), 1);
    EXPECT_EQ(ui::intValue(PARAP1_POWER1), 700);
    EXPECT_EQ(ui::intValue(PARAP2_COLORGROUPS), 1);
    EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, 1), 250);          // failure state
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 1), 3);                   // row 0, first value
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 5, 31), 100 * 30 + 28 + 3);  // row 30, fifth value
    EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, 31), 30);
    EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, 32), 60000 - 330);
    EXPECT_EQ(paraFrei12, 40000);
    EXPECT_EQ(paraFrei13, 65535);
    EXPECT_EQ(paraFrei30, 1029);
}

// Each word of a file shows in its own control or cell, and each control and cell is saved
// on its own line: the expected words come from the block's layout, not from the program's
// packing. Two sets, so that two controls that hold the same value in one differ in the
// other.
TEST_F(ParamFileTest, EachWordLoadsIntoItsControlAndSavesFromIt) {
    Words spares{};
    for (const test::SpareWord& s : test::kSpareWords) spares[s.word] = uint16_t(50000 + s.word);
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        const Words loaded = test::enteredWords(set, spares);
        writeFile("entered.ini", fileOf(loaded));
        getFrom(file("entered.ini"));
        ASSERT_TRUE(attentions().empty());
        EXPECT_EQ(test::shownWords(), loaded);

        test::enterParameters(1 - set);  // the spare words stay as loaded
        sendTo(file("saved.ini"));
        EXPECT_EQ(contentOf(file("saved.ini")), fileOf(test::enteredWords(1 - set, spares)));
    }
    EXPECT_TRUE(attentions().empty());
}

TEST_F(ParamFileTest, SendWritesTheWordsRightAlignedWithCrLf) {
    ui::setValue(PARAP1_AVERAGE, 7);
    ui::setValue(PARAP1_INTLIM, 65535);
    sendTo(file("Parameter.ini"));
    const QByteArray bytes = contentOf(file("Parameter.ini"));
    ASSERT_EQ(bytes.size(), 2964);
    EXPECT_EQ(bytes.mid(2 * 12, 12), QByteArray("         7\r\n"));  // line 3: AVERAGE
    EXPECT_EQ(bytes.mid(5 * 12, 12), QByteArray("     65535\r\n"));  // line 6: INTLIM
    EXPECT_EQ(bytes, fileOf(test::shownWords()));
    EXPECT_TRUE(attentions().empty());
}

TEST_F(ParamFileTest, MaxcolNoAbove31LoadsAs31) {
    Words w = richImage();
    w[6] = 45;  // line 7
    writeFile("maxcol.ini", fileOf(w));
    getFrom(file("maxcol.ini"));
    EXPECT_TRUE(attentions().empty());
    EXPECT_EQ(paraMaxVecNo, 31);
    EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), 31);
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), 13);  // the rest of the file loaded
}

// Files in our format from elsewhere: LF line ends, other widths, no final line end.
TEST_F(ParamFileTest, FilesWithOtherLineEndsAndWidthsLoad) {
    const Words rich = richImage();
    QByteArray lf, tight;
    for (uint16_t v : rich) lf += QByteArray::number(v).rightJustified(10, ' ') + "\n";
    for (uint16_t v : rich) tight += QByteArray::number(v) + "\r\n";
    tight.chop(2);
    for (const QByteArray& content : {lf, tight}) {
        writeFile("other.ini", fileOf(otherImage()));
        getFrom(file("other.ini"));
        writeFile("foreign.ini", content);
        getFrom(file("foreign.ini"));
        EXPECT_EQ(test::shownWords(), rich) << content.left(40).toStdString();
        EXPECT_EQ(triggerItems(), kAllTriggers);
    }
    EXPECT_TRUE(attentions().empty());
}

TEST_F(ParamFileTest, TheDialogProposesParameterIniAndOpensWhereTheLastFileWas) {
    // The user's files folder at first, in the documents folder; never the program's own.
    const QString start = popups->documents() + "/Velmora";
    const QString programDir = QString::fromLocal8Bit(proj_dir);
    const QStringList before = entries();
    const Words shown = test::shownWords();
    test::click(MAINP_SEND);  // the operator cancels
    test::click(MAINP_GET);   // and again
    ASSERT_EQ(popups->dialogs.size(), 2u);
    EXPECT_EQ(popups->dialogs[0].kind, "file");  // SEND writes the file
    EXPECT_EQ(popups->dialogs[1].kind, "open");  // GET loads one
    for (const Dialog& d : popups->dialogs) {
        EXPECT_EQ(d.startDir, start);
        EXPECT_EQ(d.proposal, "Parameter.ini");
        EXPECT_EQ(d.filter, "*.ini");
        EXPECT_EQ(d.title, "Parameter");
    }
    EXPECT_EQ(entries(), before);  // nothing written
    EXPECT_EQ(test::shownWords(), shown);
    EXPECT_EQ(QString::fromLocal8Bit(paraFileName), programDir);

    sendTo(file("first.ini"));
    EXPECT_EQ(QString::fromLocal8Bit(paraFileName), file("first.ini"));
    test::click(MAINP_GET);  // cancelled: the last chosen file stays
    getFrom(file("first.ini"));
    ASSERT_EQ(popups->dialogs.size(), 5u);
    EXPECT_EQ(popups->dialogs[2].startDir, start);
    EXPECT_EQ(popups->dialogs[3].startDir, dir());  // the folder of the file chosen last
    EXPECT_EQ(popups->dialogs[4].startDir, dir());
    EXPECT_TRUE(attentions().empty());
}

QByteArray numbers(const Words& w, int count) {
    QByteArray s;
    for (int i = 0; i < count; ++i) s += QByteArray::number(w[i % 247]) + "\r\n";
    return s;
}

QByteArray withLine(const Words& w, int line, const QByteArray& text) {
    QByteArray s = fileOf(w);
    s.replace((line - 1) * 12, 10, text.rightJustified(10, ' '));
    return s;
}

struct Unusable {
    const char* name;
    QByteArray content;  // written unless the case makes a folder or writes nothing
    enum { Write, Folder, Fifo, Missing } kind;
    const char* reason;  // part of the message
};

// Each file that cannot be used is named in a warning with what is wrong, and pp, the
// variables and the panels stay exactly as they were: nothing is half loaded.
TEST_F(ParamFileTest, AFileThatCannotBeUsedIsReportedAndChangesNothing) {
    writeFile("rich.ini", fileOf(richImage()));
    getFrom(file("rich.ini"));
    ASSERT_TRUE(attentions().empty());

    const Words other = otherImage();  // external teach ON: a partial load would show
    QByteArray binary;
    for (int i = 0; i < 3000; ++i) binary += char(uchar(i * 37 + 11));
    const Unusable cases[] = {
        {"missing", {}, Unusable::Missing, "No such file"},
        {"folder", {}, Unusable::Folder, "no regular file"},
        {"fifo", {}, Unusable::Fifo, "no regular file"},  // never waited on for a writer
        {"empty", "", Unusable::Write, "only 0 of the 247 numbers; the number due on line 1"},
        {"246 numbers", numbers(other, 246), Unusable::Write,
         "only 246 of the 247 numbers; the number due on line 247"},
        {"248 numbers", numbers(other, 248), Unusable::Write,
         "line 248 goes on after the 247th number"},
        {"text", withLine(other, 100, "abc"), Unusable::Write, "line 100 holds no number"},
        {"above 65535", withLine(other, 7, "65536"), Unusable::Write,
         "line 7 holds a number above 65535"},
        {"negative", withLine(other, 9, "-1"), Unusable::Write, "line 9 holds a negative number"},
        {"binary", binary, Unusable::Write, "line 1 holds no number"},
        // Values no control on the pages shows: they would load as the control's previous
        // choice (or its end), and the next SEND would carry that.
        {"evaluation mode 7", withLine(other, 4, "7"), Unusable::Write,
         "line 4 holds 7 for the evaluation mode (paraEvalmode); allowed: 0 (FIRST HIT), "
         "1 (BEST HIT), 2 (MIN DIST), 3 (COL5)."},
        {"calculation mode 9", withLine(other, 11, "9"), Unusable::Write,
         "line 11 holds 9 for the calculation mode (paraCalcmode); allowed: 0 (X/Y INT), "
         "1 (s/i M), 2 (X/Y/INT), 3 (s/i/M)."},
        {"LED mode 6", withLine(other, 15, "6"), Unusable::Write,
         "line 15 holds 6 for the LED mode (paraLedmode); allowed: 0 (DC), 1 (AC), 2 (PULSE), "
         "3 (OFF)."},
        {"gain 8", withLine(other, 16, "8"), Unusable::Write,
         "line 16 holds 8 for the amplification (paraGain); allowed: 0 (AMP1), 1 (AMP2), "
         "2 (AMP3), 3 (AMP4), 4 (AMP5), 5 (AMP6), 6 (AMP7), 7 (AMP8)."},
        {"output mode 3", withLine(other, 8, "3"), Unusable::Write,
         "line 8 holds 3 for the output mode (paraOutmode); allowed: 0 (DIRECT LO), "
         "1 (BINARY), 2 (DIRECT HI)."},
        {"external teach 3", withLine(other, 10, "3"), Unusable::Write,
         "line 10 holds 3 for the external teach (paraExteach); allowed: 0 (OFF), 1 (ON), "
         "2 (STAT1)."},
        {"EXT2 beside external teach ON", withLine(other, 9, "3"), Unusable::Write,
         "line 9 holds 3 for the trigger (paraTrigger); allowed: 0 (CONT), 1 (SELF) while "
         "external teach (line 10) is 1 (ON)."},
        {"colour groups 2", withLine(other, 14, "2"), Unusable::Write,
         "line 14 holds 2 for the colour groups (paraColorGroup); allowed: 0 (OFF), 1 (ON)."},
        {"LED 2 above 1000", withLine(other, 2, "1001"), Unusable::Write,
         "line 2 holds 1001 for the LED 2 intensity (paraPower2); allowed: 0 to 1000."},
        {"integral above 250", withLine(other, 17, "251"), Unusable::Write,
         "line 17 holds 251 for the integral (paraIntegral); allowed: 0 to 250."},
    };

    const Words ppBefore = [] {
        Words w;
        std::copy(pp, pp + 247, w.begin());
        return w;
    }();
    const Words shownBefore = test::shownWords();
    const QStringList triggersBefore = triggerItems();
    for (const Unusable& c : cases) {
        const QString path = file((QByteArray(c.name).replace(' ', '_') + ".ini").constData());
        if (c.kind == Unusable::Write) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        } else if (c.kind == Unusable::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        std::unique_ptr<test::FifoWatch> fifo;
        if (c.kind == Unusable::Fifo) {
            fifo = std::make_unique<test::FifoWatch>(path.toStdString(), 2000);
            ASSERT_TRUE(fifo->made());
        }
        const size_t warnings = attentions().size();
        getFrom(path);
        if (fifo) {
            EXPECT_FALSE(fifo->waitedOn()) << c.name;
        }
        ASSERT_EQ(attentions().size(), warnings + 1) << c.name;
        const QString text = attentions().back().text;
        EXPECT_TRUE(text.contains(path)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(std::equal(ppBefore.begin(), ppBefore.end(), pp)) << c.name;
        EXPECT_EQ(triggerItems(), triggersBefore) << c.name;
        EXPECT_EQ(ui::intValue(PARAP1_EXTEACH), 0) << c.name;
        EXPECT_EQ(test::shownWords(), shownBefore) << c.name;
        std::copy(ppBefore.begin(), ppBefore.end(), pp);
    }
}

// The values a file may hold in the limited words are exactly those their controls show:
// each ring's items by value and label, the switch's two states and each slider's or
// numeric's range. One more does not stand on the page.
TEST_F(ParamFileTest, TheAllowedValuesAreThoseTheControlsShow) {
    ui::setValue(PARAP1_EXTEACH, 0);
    InitExteach();  // external teach OFF: the trigger ring holds the external modes too
    const struct {
        int control;
        int word;
        bool ring;
    } limited[] = {
        {PARAP1_POWER1, 0, false},   {PARAP1_POWER2, 1, false},       {PARAP1_EVALMODE, 3, true},
        {PARAP1_OUTMODE, 7, true},   {PARAP1_TRIGGER, 8, true},       {PARAP1_EXTEACH, 9, true},
        {PARAP1_CALCMODE, 10, true}, {PARAP2_COLORGROUPS, 13, false}, {PARAP1_LEDMODE, 14, true},
        {PARAP1_GAIN, 15, true},     {PARAP1_INTEGRAL, 16, false},
    };
    Words zero{};
    for (const auto& l : limited) {
        SCOPED_TRACE(l.word);
        char allowed[200];
        DescribeParaChoices(l.word, zero.data(), allowed, sizeof allowed);
        int max = -1;
        if (l.ring) {
            QStringList items;
            for (int i = 0; i < ui::itemCount(l.control); ++i) {
                EXPECT_EQ(ui::itemValue(l.control, i), i);
                items << QString("%1 (%2)").arg(i).arg(ui::itemLabel(l.control, i));
            }
            EXPECT_EQ(items.join(", ").toStdString(), allowed);
            max = ui::itemCount(l.control) - 1;
        } else if (l.control == PARAP2_COLORGROUPS) {
            EXPECT_STREQ(allowed, "0 (OFF), 1 (ON)");
            max = 1;
        } else {
            ASSERT_EQ(std::sscanf(allowed, "0 to %d", &max), 1) << allowed;
        }
        for (int v : {0, max}) {
            ui::setValue(l.control, v);
            EXPECT_EQ(ui::intValue(l.control), v);
        }
        ui::setValue(l.control, max + 1);
        EXPECT_NE(ui::intValue(l.control), max + 1);
        Words w{};
        w[l.word] = uint16_t(max);
        EXPECT_EQ(FindUnshowableParaWord(w.data()), -1);
        w[l.word] = uint16_t(max + 1);
        EXPECT_EQ(FindUnshowableParaWord(w.data()), l.word);
    }
}

// A save that cannot succeed says so and leaves nothing behind.
TEST_F(ParamFileTest, ASaveThatCannotSucceedIsReported) {
    ASSERT_TRUE(QDir().mkdir(file("Parameter.ini")));  // a folder where the file should go
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"folder gone", file("gone/Parameter.ini")},
        {"folder in the file's place", file("Parameter.ini")},
    };
    const QStringList before = entries();
    for (const auto& c : cases) {
        const size_t warnings = attentions().size();
        sendTo(c.path);
        ASSERT_EQ(attentions().size(), warnings + 1) << c.name;
        EXPECT_TRUE(attentions().back().text.contains(c.path))
            << c.name << ": " << attentions().back().text.toStdString();
        EXPECT_TRUE(attentions().back().text.contains("could not be written")) << c.name;
    }
    EXPECT_EQ(entries(), before);  // no temporary files left
    EXPECT_TRUE(QDir(file("Parameter.ini")).isEmpty());
}

// The new file replaces the old one by name once it is complete: the old file is never
// rewritten in place. A second name of the old file keeps the old bytes, and a write that
// breaks off (here at the process's file-size limit, as on a full disk) leaves it whole.
TEST_F(ParamFileTest, AnExistingFileIsReplacedWholeOrNotAtAll) {
    const QByteArray old = fileOf(otherImage());
    writeFile("Parameter.ini", old);
    ASSERT_EQ(::link(file("Parameter.ini").toLocal8Bit().constData(),
                     file("second-name.ini").toLocal8Bit().constData()),
              0);
    const QStringList before = entries();
    sendTo(file("Parameter.ini"));
    const QByteArray saved = fileOf(test::shownWords());
    EXPECT_EQ(contentOf(file("Parameter.ini")), saved);
    EXPECT_EQ(contentOf(file("second-name.ini")), old);
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(attentions().empty());

    ui::setValue(PARAP1_AVERAGE, 99);  // so a new file would differ
    {
        test::FileSizeLimit limit(1000);  // the write breaks off after 1000 of the 2964 bytes
        ASSERT_TRUE(limit.ok());
        sendTo(file("Parameter.ini"));
    }

    ASSERT_EQ(attentions().size(), 1u);
    EXPECT_TRUE(attentions()[0].text.contains(file("Parameter.ini")));
    EXPECT_TRUE(attentions()[0].text.contains("File too large"))
        << attentions()[0].text.toStdString();
    EXPECT_EQ(contentOf(file("Parameter.ini")), saved);
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace pftest

namespace pftest {
namespace {

const char* kReplace = "File already exists! \nDo you want to replace it?";

// SEND over a file that is there asks first: No leaves the file and the dialog's starting
// place as they were, Yes writes the panels' set. A new name is written without a question.
TEST_F(ParamFileTest, SavingOverAnExistingFileAsksFirst) {
    const QByteArray old = fileOf(otherImage());
    writeFile("old.ini", old);
    const QString start = QString::fromLocal8Bit(paraFileName);

    popups->confirmAnswers.push_back(false);
    sendTo(file("old.ini"));
    EXPECT_EQ(popups->count("ATTENTION!", kReplace), 1);
    EXPECT_EQ(contentOf(file("old.ini")), old);
    EXPECT_EQ(QString::fromLocal8Bit(paraFileName), start);

    popups->confirmAnswers.push_back(true);
    sendTo(file("old.ini"));
    EXPECT_EQ(popups->count("ATTENTION!", kReplace), 2);
    EXPECT_EQ(contentOf(file("old.ini")), fileOf(test::shownWords()));

    sendTo(file("new.ini"));
    EXPECT_EQ(popups->count("ATTENTION!", kReplace), 2);
    EXPECT_EQ(contentOf(file("new.ini")), fileOf(test::shownWords()));
    // GET reads: it never asks about replacing.
    getFrom(file("old.ini"));
    EXPECT_EQ(popups->count("ATTENTION!", kReplace), 2);
}

}  // namespace
}  // namespace pftest
