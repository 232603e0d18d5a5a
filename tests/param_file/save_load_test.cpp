// SEND and GET with the FILE target through the real panels: what a parameter file holds,
// what loading it shows, and what happens when a file cannot be written or used.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "param_file_fixture.h"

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
    ASSERT_EQ(panelImage(), rich);

    sendTo(file("saved.ini"));
    EXPECT_EQ(contentOf(file("saved.ini")), fileOf(rich));

    writeFile("other.ini", fileOf(otherImage()));
    getFrom(file("other.ini"));
    ASSERT_EQ(panelImage(), otherImage());
    EXPECT_EQ(triggerItems(), QStringList({"CONT", "SELF"}));
    EXPECT_FALSE(ui::isDimmed(PARAP1_EXTEACH));

    getFrom(file("saved.ini"));
    EXPECT_TRUE(attentions().empty());
    EXPECT_EQ(panelImage(), rich);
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

TEST_F(ParamFileTest, SendWritesTheWordsRightAlignedWithCrLf) {
    ui::setValue(PARAP1_AVERAGE, 7);
    ui::setValue(PARAP1_INTLIM, 65535);
    sendTo(file("Parameter.ini"));
    const QByteArray bytes = contentOf(file("Parameter.ini"));
    ASSERT_EQ(bytes.size(), 2964);
    EXPECT_EQ(bytes.mid(2 * 12, 12), QByteArray("         7\r\n"));  // line 3: AVERAGE
    EXPECT_EQ(bytes.mid(5 * 12, 12), QByteArray("     65535\r\n"));  // line 6: INTLIM
    EXPECT_EQ(bytes, fileOf(panelImage()));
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
        EXPECT_EQ(panelImage(), rich) << content.left(40).toStdString();
        EXPECT_EQ(triggerItems(), kAllTriggers);
    }
    EXPECT_TRUE(attentions().empty());
}

TEST_F(ParamFileTest, TheDialogProposesParameterIniAndOpensWhereTheLastFileWas) {
    const QString start = QString::fromLocal8Bit(proj_dir);
    const QStringList before = entries();
    const Words shown = panelImage();
    test::click(MAINP_SEND);  // the operator cancels
    test::click(MAINP_GET);   // and again
    ASSERT_EQ(popups->dialogs.size(), 2u);
    for (const Dialog& d : popups->dialogs) {
        EXPECT_EQ(d.startDir, start);
        EXPECT_EQ(d.proposal, "Parameter.ini");
        EXPECT_EQ(d.filter, "*.ini");
        EXPECT_EQ(d.title, "Parameter");
    }
    EXPECT_EQ(entries(), before);  // nothing written
    EXPECT_EQ(panelImage(), shown);
    EXPECT_EQ(QString::fromLocal8Bit(paraFileName), start);

    sendTo(file("first.ini"));
    EXPECT_EQ(QString::fromLocal8Bit(paraFileName), file("first.ini"));
    test::click(MAINP_GET);  // cancelled: the last chosen file stays
    getFrom(file("first.ini"));
    ASSERT_EQ(popups->dialogs.size(), 5u);
    EXPECT_EQ(popups->dialogs[2].startDir, start);
    EXPECT_EQ(popups->dialogs[3].startDir, file("first.ini"));
    EXPECT_EQ(popups->dialogs[4].startDir, file("first.ini"));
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
    enum { Write, Folder, Missing } kind;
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
    };

    const Words ppBefore = [] {
        Words w;
        std::copy(pp, pp + 247, w.begin());
        return w;
    }();
    const Words shownBefore = panelImage();  // panels and variables agree after a load
    std::copy(ppBefore.begin(), ppBefore.end(), pp);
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
        const size_t warnings = attentions().size();
        getFrom(path);
        ASSERT_EQ(attentions().size(), warnings + 1) << c.name;
        const QString text = attentions().back().text;
        EXPECT_TRUE(text.contains(path)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(std::equal(ppBefore.begin(), ppBefore.end(), pp)) << c.name;
        EXPECT_EQ(triggerItems(), triggersBefore) << c.name;
        EXPECT_EQ(ui::intValue(PARAP1_EXTEACH), 0) << c.name;
        EXPECT_EQ(panelImage(), shownBefore) << c.name;
        std::copy(ppBefore.begin(), ppBefore.end(), pp);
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
    const QByteArray saved = fileOf(panelImage());
    EXPECT_EQ(contentOf(file("Parameter.ini")), saved);
    EXPECT_EQ(contentOf(file("second-name.ini")), old);
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(attentions().empty());

    ui::setValue(PARAP1_AVERAGE, 99);  // so a new file would differ
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 1000;  // the write breaks off after 1000 of the 2964 bytes
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    sendTo(file("Parameter.ini"));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_EQ(attentions().size(), 1u);
    EXPECT_TRUE(attentions()[0].text.contains(file("Parameter.ini")));
    EXPECT_TRUE(attentions()[0].text.contains("File too large"))
        << attentions()[0].text.toStdString();
    EXPECT_EQ(contentOf(file("Parameter.ini")), saved);
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace pftest
