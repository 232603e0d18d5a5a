// The operator's FREEZE and PNG buttons on the data page's graphs, on the real panels during
// GO against the simulated sensor: a frozen graph keeps its picture while the frames go on
// into it, a thawed one shows the latest frames at once, and PNG saves what is shown.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/exchange_fixture.h"
#include "ui/plots.h"

using namespace velmora;

namespace test {
namespace {

class GraphFreeze : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startOver(Transport::Tcp);
        ASSERT_EQ(status(), "VELMORA SENSOR SIMULATOR V1.0");
        chart = dynamic_cast<ui::LivePlot*>(ui::controlWidget(DATAP_CHART_RGB));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(chart->isVisible());
    }

    // GO for `frames` data requests, then STOP.
    void goFor(int frames) {
        int seen = 0;
        log().onRequest = [&seen, frames](const Request& r) {
            if (wordOf(r, 1) == 5 && ++seen == frames)
                QTimer::singleShot(0, [] { click(MAINP_STOP); });
        };
        click(MAINP_GO);
        log().onRequest = nullptr;
        ASSERT_EQ(seen, frames);
    }

    QToolButton* tool(const char* name) const {
        auto* b = chart->findChild<QToolButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    double lastRed() const {
        double values[1000];
        const int n = ui::stripChartTrace(DATAP_CHART_RGB, 0, values, 1000);
        return n > 0 ? values[n - 1] : -1;
    }

    ui::LivePlot* chart = nullptr;
};

TEST_F(GraphFreeze, AFrozenGraphKeepsItsPictureWhileTheFramesGoOnAndThawsToTheLatest) {
    sim->sensor.scene().setFixed({900, 100, 100});  // a red patch
    goFor(30);
    const double red = dataR;
    EXPECT_EQ(lastRed(), red);

    QTest::mouseClick(tool("freeze"), Qt::LeftButton);
    ASSERT_TRUE(ui::isGraphFrozen(DATAP_CHART_RGB));
    const QImage frozen = chart->grab().toImage();

    // Another colour under the sensor: the frames reach the chart, the picture stays.
    sim->sensor.scene().setFixed({100, 100, 900});  // a blue one
    goFor(150);
    EXPECT_LT(dataR, red / 2);
    EXPECT_EQ(lastRed(), dataR) << "a frozen chart must go on taking the frames";
    EXPECT_TRUE(chart->grab().toImage() == frozen) << "a frozen chart drew a new picture";

    QTest::mouseClick(tool("freeze"), Qt::LeftButton);
    EXPECT_FALSE(ui::isGraphFrozen(DATAP_CHART_RGB));
    EXPECT_FALSE(chart->grab().toImage() == frozen) << "thawed, the chart must show the latest";
}

TEST_F(GraphFreeze, PngSavesTheGraphAsShownAndReportsAFileItCannotWrite) {
    goFor(30);
    QTest::mouseClick(tool("freeze"), Qt::LeftButton);
    const QImage shown = chart->picture().toImage();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("rgb.png");
    popups->fileAnswers.push_back({ui::FileNew, path});
    QTest::mouseClick(tool("png"), Qt::LeftButton);
    ASSERT_FALSE(popups->popups.empty());
    EXPECT_EQ(popups->popups.back().kind, "file");
    EXPECT_EQ(popups->popups.back().text, "R-G-B.png");
    QImage saved(path, "PNG");
    ASSERT_FALSE(saved.isNull()) << "no picture in " << path.toStdString();
    EXPECT_EQ(saved.size(), shown.size());
    EXPECT_TRUE(saved.convertToFormat(shown.format()) == shown);

    // A folder that is not there: the operator is told, nothing is claimed.
    const QString nowhere = dir.filePath("missing/rgb.png");
    popups->fileAnswers.push_back({ui::FileNew, nowhere});
    QTest::mouseClick(tool("png"), Qt::LeftButton);
    EXPECT_EQ(popups->popups.back().kind, "message");
    EXPECT_EQ(popups->popups.back().title, "Error");
    EXPECT_TRUE(popups->popups.back().text.contains(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));

    // Cancelled: nothing written, nothing said.
    const size_t before = popups->popups.size();
    QTest::mouseClick(tool("png"), Qt::LeftButton);
    EXPECT_EQ(popups->popups.size(), before + 1);  // the file selection only
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A picture that is there already is replaced only when the operator says so.
TEST_F(GraphFreeze, PngOverAnExistingFileAsksFirst) {
    const char* replace = "File already exists! \nDo you want to replace it?";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("rgb.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    goFor(3);
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        popups->confirmAnswers.push_back(yes);
        popups->fileAnswers.push_back({ui::FileExisting, path});
        QTest::mouseClick(tool("png"), Qt::LeftButton);
        EXPECT_EQ(popups->count("ATTENTION!", replace), yes ? 2 : 1);
        EXPECT_EQ(QImage(path, "PNG").isNull(), !yes);
    }
}

TEST_F(GraphFreeze, ARightClickOnAToolShowsItsHelp) {
    for (const char* name : {"freeze", "png"}) {
        const size_t before = popups->popups.size();
        QTest::mouseClick(tool(name), Qt::RightButton);
        ASSERT_EQ(popups->popups.size(), before + 1) << name;
        EXPECT_EQ(popups->popups.back().title, "INFO!") << name;
        EXPECT_FALSE(popups->popups.back().text.trimmed().isEmpty()) << name;
    }
    EXPECT_FALSE(ui::isGraphFrozen(DATAP_CHART_RGB)) << "a right click must not freeze";
}

}  // namespace
}  // namespace test
