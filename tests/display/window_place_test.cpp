// The place of a resizable window between runs: the file is read only when sound, a place
// from another screen is brought back onto this one, and a window comes back where it was.
#include "display/window_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/globals.h"
#include "display/window_place_file.h"

using namespace velmora;

namespace {

// All cases share one path, so Truncate matters: a short case must not keep the tail of a longer
// one before it. An ASSERT in a helper leaves only the helper, and the calling test goes on after
// the failure.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the caller.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WindowPlaceFile, ReadsOnlyOneSoundPlace) {
    struct Case {
        QByteArray bytes;
        bool sound;
        WindowPlace place;
    };
    // The case with a zero byte gives its length because a plain literal would end at that byte
    // and read as a sound place. The 19 bytes are 16 characters of text, the zero, the newline and
    // the literal's own terminator.
    const Case cases[] = {
        {"120 80 940 716 0\n", true, {120, 80, 940, 716, false}},
        {"-1800 -20 1600 1000 1", true, {-1800, -20, 1600, 1000, true}},
        {"  5 6 700 560 0 \r\n\n", true, {5, 6, 700, 560, false}},
        {"", false, {}},
        {"120 80 940 716\n", false, {}},         // cut short
        {"120 80 940 716 2\n", false, {}},       // maximised neither yes nor no
        {"120 80 0 716 0\n", false, {}},         // no width
        {"120 80 940 -716 0\n", false, {}},      // negative height
        {"120 80 940 716 0 7\n", false, {}},     // more than a place
        {"120 80 940 716 0\nxyz", false, {}},    // and something else
        {"x80 940 716 0 1\n", false, {}},        // not numbers
        {"120 80 940 99999999 0\n", false, {}},  // beyond any screen
        {QByteArray("120 80 940 716 0\0\n", 19), false, {}},
        {QByteArray(4096, '7'), false, {}},  // a file of something else
    };
    QTemporaryDir dir;
    // Kept in a variable because constData() points into it, and the pointer is used in every
    // round of the loop.
    const QByteArray path = dir.filePath("MainWindow.cfg").toLocal8Bit();
    for (const Case& c : cases) {
        // Only the first 40 bytes, so that the 4096-byte case does not flood a failure message.
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        writeBytes(path, c.bytes);
        // Starts with values that differ from every sound case. A reader that stores the first
        // fields before it finds the line unsound would change them, and a failed read must leave
        // all five as they were.
        WindowPlace got{1, 2, 3, 4, true};
        ASSERT_EQ(ReadWindowPlace(path.constData(), &got), c.sound);
        const WindowPlace want = c.sound ? c.place : WindowPlace{1, 2, 3, 4, true};
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.maximized, want.maximized);
    }
    WindowPlace untouched;
    EXPECT_FALSE(ReadWindowPlace(dir.filePath("none.cfg").toLocal8Bit().constData(), &untouched));
}

TEST(WindowPlaceFile, WritesOneLineAndReplacesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SidesViewWindow.cfg");
    // The old text is longer than the 18 bytes of the new line, so overwriting without truncating
    // would leave a tail that the comparison below catches.
    writeBytes(path, "old contents that are longer than the new line\n");
    ASSERT_TRUE(WriteWindowPlace(path.toLocal8Bit().constData(), {-12, 30, 1000, 700, true}));
    EXPECT_EQ(readBytes(path), QByteArray("-12 30 1000 700 1\n"));
    // The folder must hold this one file and no other, so a helper file left behind by the writer
    // fails here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SidesViewWindow.cfg"});
    // A folder that is not there: nothing is written, and the call says so.
    EXPECT_FALSE(WriteWindowPlace(dir.filePath("gone/x.cfg").toLocal8Bit().constData(),
                                  {0, 0, 10, 10, false}));
}

// The 940 and 716 passed to FitOnScreens are the smallest size the window may have. A place over
// the right or lower edge moves back by just enough: on 1920x1080, x becomes 1920 - 940 = 980 and
// y 1080 - 716 = 364. On the second screen, which spans x 1920 to 3200, x becomes 3200 - 940 =
// 2260 and y 1024 - 716 = 308. The smallest size wins over the screen: on 800x600 the window stays
// 940x716, placed at the corner 0, 0.
TEST(WindowPlaceFit, EveryPlaceEndsWholeOnAScreen) {
    const ScreenArea one[] = {{0, 0, 1920, 1080}};
    const ScreenArea two[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const ScreenArea small[] = {{0, 0, 800, 600}};
    struct Case {
        const char* what;
        const ScreenArea* screens;
        int count;
        WindowPlace place, want;
    };
    const Case cases[] = {
        {"on the screen: stays", one, 1, {100, 80, 940, 716, false}, {100, 80, 940, 716, false}},
        {"from a bigger screen, off to the lower right",
         one,
         1,
         {2600, 1300, 940, 716, true},
         {980, 364, 940, 716, true}},
        {"larger than the screen",
         one,
         1,
         {-40, -40, 2560, 1440, false},
         {0, 0, 1920, 1080, false}},
        {"far off to the upper left",
         one,
         1,
         {-5000, -5000, 940, 716, false},
         {0, 0, 940, 716, false}},
        {"on the second screen: stays",
         two,
         2,
         {2000, 100, 940, 716, false},
         {2000, 100, 940, 716, false}},
        {"half over the second screen's edge",
         two,
         2,
         {2800, 500, 940, 716, false},
         {2260, 308, 940, 716, false}},
        {"smaller than the window may be",
         one,
         1,
         {10, 20, 500, 300, false},
         {10, 20, 940, 716, false}},
        {"second screen unplugged",
         one,
         1,
         {2000, 100, 940, 716, false},
         {980, 100, 940, 716, false}},
        {"screen smaller than the window may be",
         small,
         1,
         {300, 200, 940, 716, false},
         {0, 0, 940, 716, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace got = FitOnScreens(c.place, c.screens, c.count, 940, 716);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.maximized, c.want.maximized);
    }
}

// A real window on the test's screen, its files in a fresh folder.
class RememberedWindow : public ::testing::Test {
protected:
    // proj_dir is the global folder in which RememberWindowPlace looks for "<name>.cfg". It must
    // be set before a test's first call, or the files written through file() would not be the ones
    // read.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        std::snprintf(proj_dir, sizeof proj_dir, "%s", dir_.path().toLocal8Bit().constData());
        // The available area need not begin at 0, 0, so the tests give positions relative to it.
        screen_ = QGuiApplication::primaryScreen()->availableGeometry();
    }
    // The fixture owns the window; the pointer stays valid until the test's fixture is destroyed.
    QWidget* window() {
        auto* w = new QWidget;
        w->setMinimumSize(300, 200);
        w->setGeometry(screen_.x() + 10, screen_.y() + 20, 320, 240);  // its default place
        windows_.emplace_back(w);
        return w;
    }
    QString file(const char* name) const { return dir_.filePath(name); }

    // Declared before windows_, and members are destroyed in reverse order, so the folder still
    // exists while the windows go.
    QTemporaryDir dir_;
    QRect screen_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(RememberedWindow, MissingOrDamagedFileKeepsTheDefaultPlace) {
    QWidget* w = window();
    RememberWindowPlace(w, "NoFile");
    EXPECT_EQ(w->geometry(), QRect(screen_.x() + 10, screen_.y() + 20, 320, 240));
    // Four numbers instead of five, like a file cut short. None of them may be applied, not even
    // the readable 50 and 60.
    writeBytes(file("Damaged.cfg"), "50 60 400 3");
    RememberWindowPlace(w, "Damaged");
    EXPECT_EQ(w->geometry(), QRect(screen_.x() + 10, screen_.y() + 20, 320, 240));
    EXPECT_FALSE(w->isMaximized());
}

TEST_F(RememberedWindow, PlaceFromABiggerScreenComesBackWholeOnThisOne) {
    // Both the position and the size are beyond this screen, so the window has to be moved and
    // shrunk.
    writeBytes(file("Wide.cfg"), QByteArray::number(screen_.right() + 2000) + " " +
                                     QByteArray::number(screen_.bottom() + 900) + " 5000 4000 0\n");
    QWidget* w = window();
    RememberWindowPlace(w, "Wide");
    EXPECT_TRUE(screen_.contains(w->geometry()))
        << "window at " << w->geometry().x() << "," << w->geometry().y() << " size " << w->width()
        << "x" << w->height();
    // Shrinking to fit must still respect the minimum set in window().
    EXPECT_GE(w->width(), 300);
    EXPECT_GE(w->height(), 200);
}

TEST_F(RememberedWindow, ComesBackWhereItWasHidden) {
    QWidget* w = window();
    // There is no file yet, so the geometry stays. The call is still needed, since it ties the
    // window to the name under which hiding saves it.
    RememberWindowPlace(w, "Colour");
    w->show();
    const QRect moved(screen_.x() + 31, screen_.y() + 17, 410, 270);
    w->setGeometry(moved);
    // Hiding alone must write the file: it is read right after, with no call of SaveWindowPlaces.
    w->hide();  // the operator closes it
    EXPECT_EQ(readBytes(file("Colour.cfg")),
              QByteArray::number(moved.x()) + " " + QByteArray::number(moved.y()) + " 410 270 0\n");
    QWidget* again = window();  // the next run
    // The geometry is restored by this call, before the window is ever shown.
    RememberWindowPlace(again, "Colour");
    EXPECT_EQ(again->geometry(), moved);
}

TEST_F(RememberedWindow, SavedAtTheEndOnlyWhileShown) {
    QWidget* shown = window();
    // Never shown, so it has no place worth saving, and SaveWindowPlaces must not create a file
    // for it.
    QWidget* hidden = window();
    RememberWindowPlace(shown, "Shown");
    RememberWindowPlace(hidden, "Hidden");
    shown->show();
    SaveWindowPlaces();
    EXPECT_TRUE(QFile::exists(file("Shown.cfg")));
    EXPECT_FALSE(QFile::exists(file("Hidden.cfg")));
}

}  // namespace
