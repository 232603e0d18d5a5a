// Every live chart of several traces names them: a legend entry per trace, in the trace's
// colour, with the name of its quantity, laid out in the chart but outside its plot area so no
// trace covers it; the intensity chart's first name follows the calculation mode.
#include <qcustomplot.h>

#include "params/modes.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/plot_reading.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using ChartLegends = test::PanelsTest;

struct Chart {
    int control;
    QStringList names;
    std::vector<QColor> colours;
};

void expectLegend(const Chart& c) {
    SCOPED_TRACE(testing::Message() << "chart " << c.control);
    ui::showPanel(ui::panelOf(c.control));
    ui::setVisible(c.control, true);
    QCustomPlot* plot = test::plotOf(c.control);
    ASSERT_NE(plot, nullptr);
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const std::vector<test::ShownLegend> legends = test::legendsOf(plot);
    ASSERT_EQ(legends.size(), 1u);
    const test::ShownLegend& l = legends[0];
    EXPECT_EQ(l.names, c.names);
    EXPECT_EQ(l.colours, c.colours);
    EXPECT_TRUE(plot->rect().contains(l.rect)) << "the legend is cut off";
    EXPECT_FALSE(l.rect.intersects(plot->axisRect()->rect())) << "a trace would cover it";
}

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0),
    kBand(0, 128, 128);

TEST_F(ChartLegends, EachChartOfSeveralTracesNamesThem) {
    const Chart charts[] = {
        {DATAP_CHART_RGB, {"R", "G", "B"}, {kRed, kGreen, kBlue}},
        {DATAP_CHART_INT, {"INT", "UPPER", "LOWER"}, {kBlack, kBand, kBand}},
        {P3SIDESVIEW_CHART_RGB, {"R", "G", "B"}, {kRed, kGreen, kBlue}},
    };
    for (const Chart& c : charts) expectLegend(c);
}

TEST_F(ChartLegends, TheIntensityChartNamesTheModesIntensity) {
    struct Case {
        int calcmode;
        const char* first;
    };
    const Case cases[] = {
        {kCalcSiM, "M"}, {kCalcXyzInt, "INT"}, {kCalcSiMSpace, "M"}, {kCalcXyInt, "INT"}};
    for (const Case& c : cases) {
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        SetDispNames();
        expectLegend({DATAP_CHART_INT, {c.first, "UPPER", "LOWER"}, {kBlack, kBand, kBand}});
    }
}

}  // namespace
