// The viewer's charts of several traces name them above the chart, on the screen and in the
// exported picture.
#include <QComboBox>
#include <QImage>

#include "support/plot_reading.h"
#include "viewer_fixture.h"

using namespace velmora;

namespace test {
namespace {

// Checks the legends in two ways: by reading their names, colours and places from the laid-out
// plot, and by comparing pictures exported with and without them. Each test opens the viewer and
// replots at once before it reads a rectangle, since the places are known only after a layout.
class ViewerLegends : public ViewerTest {};

// Searches the layout with all its nested elements and keeps legends that are visible, parents
// included, and have entries. The plot still owns them, so the pointers end with the viewer.
std::vector<QCPLegend*> shownLegends(QCustomPlot* plot) {
    std::vector<QCPLegend*> out;
    for (QCPLayoutElement* e : plot->plotLayout()->elements(true))
        if (auto* l = qobject_cast<QCPLegend*>(e); l && l->realVisibility() && l->itemCount())
            out.push_back(l);
    return out;
}

TEST_P(ViewerLegends, EachChartOfSeveralTracesNamesThemAboveIt) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    StripView* view = v->view();
    view->replot(QCustomPlot::rpImmediateRefresh);
    struct Chart {
        int rect;  // the chart's place from the top
        QStringList names;
    };
    const Chart charts[] = {{0, {"R", "G", "B"}}, {1, {"X s", "Y i", "INT M"}}};
    const std::vector<ShownLegend> legends = legendsOf(view);
    // Also keeps the loop below from indexing past `charts`.
    ASSERT_EQ(legends.size(), std::size(charts)) << "COLOR, delta C and TEMP have one trace";
    const QList<QCPAxisRect*> rects = view->axisRects();
    ASSERT_EQ(rects.size(), 5);
    for (size_t i = 0; i < legends.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "chart " << charts[i].rect);
        EXPECT_EQ(legends[i].names, charts[i].names);
        const QRect chart = rects[charts[i].rect]->outerRect(), legend = legends[i].rect;
        EXPECT_TRUE(view->rect().contains(legend)) << "the legend is cut off";
        EXPECT_LE(legend.bottom(), chart.top()) << "the legend covers its chart";
        // A gap under 20 pixels ties the legend to this chart rather than to one further down.
        EXPECT_LT(chart.top() - legend.bottom(), 20) << "the legend is not its chart's";
    }
    EXPECT_EQ(legends[0].colours,
              (std::vector<QColor>{QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 230)}));
}

TEST_P(ViewerLegends, TheExportedPictureHoldsTheLegends) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    StripView* view = v->view();
    view->replot(QCustomPlot::rpImmediateRefresh);
    const std::vector<QCPLegend*> legends = shownLegends(view);
    ASSERT_EQ(legends.size(), 2u);

    // At the widget's own size the picture is laid out as the screen is.
    v->findChild<QComboBox*>("VIEWER_PNG_SIZE")->setCurrentIndex(0);
    const QString with = file("with.png"), without = file("without.png");
    // Queued before the press, because the export takes its file name from this list while the
    // click is handled.
    popups->fileAnswers.push_back({ui::FileNew, with});
    press(button(v, "VIEWER_EXPORT_PNG"));
    // Hidden only after the first export, so the legends are what differs between the two
    // pictures.
    for (QCPLegend* l : legends) l->setVisible(false);
    popups->fileAnswers.push_back({ui::FileNew, without});
    press(button(v, "VIEWER_EXPORT_PNG"));
    const QImage a(with), b(without);
    ASSERT_FALSE(a.isNull());
    // The same rectangle is cut from both pictures, which needs equal sizes.
    ASSERT_EQ(a.size(), b.size());
    for (QCPLegend* l : legends) {
        const QRect r = l->outerRect();
        EXPECT_NE(a.copy(r), b.copy(r)) << "no legend at " << r.x() << "," << r.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Tcp, ViewerLegends, ::testing::Values(Transport::Tcp), linkName);

}  // namespace
}  // namespace test
