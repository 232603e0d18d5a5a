// P3SIDESVIEW: the 3-sides view, a window of its own. Three projections of the colour/
// intensity sphere (X/Y, X/INT, Y/INT or s/i, s/M, i/M) and a chart of the raw R, G, B.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kViewHelp =
    "The four graph display a 3 sides view of the color/intensity sphere \n plus the intensity "
    "in an extra graph.";

constexpr int kWidth = 700, kHeight = 560;
// Three square projections side by side; the axis ranges of each pair share one extent,
// so the tolerance circles keep their shape. The chart fills the rest of the window.
constexpr int kM = 8, kSq = 224, kStep = kSq + 6;  // 8 .. 692
constexpr int kChartTop = kM + kSq + 8, kChartH = kHeight - kChartTop - kM;

constexpr int kRgbTraces[] = {0xFF0000, 0x00FF00, 0x0000FF};
constexpr const char* kRgbNames[] = {"R", "G", "B"};

// Axis ranges and the chart's y range are set with every frame; these are the start values.
const ui::ControlDef kControls[] = {
    CTL(P3SIDESVIEW_GRAPH_XY, Graph, "X/Y", kM, kM, kSq, kSq)
        .cb("CBF_Graph3SidesView")
        .help(kInfo, kViewHelp)
        .range(0, 4096)
        .grows(ui::GrowXY),
    CTL(P3SIDESVIEW_GRAPH_XINT, Graph, "X/INT", kM, kM + kStep, kSq, kSq)
        .cb("CBF_Graph3SidesView")
        .help(kInfo, kViewHelp)
        .range(0, 4096)
        .grows(ui::GrowXY),
    CTL(P3SIDESVIEW_GRAPH_YINT, Graph, "Y/INT", kM, kM + 2 * kStep, kSq, kSq)
        .cb("CBF_Graph3SidesView")
        .help(kInfo, kViewHelp)
        .range(0, 4096)
        .grows(ui::GrowXY),
    CTL(P3SIDESVIEW_CHART_RGB, StripChart, "RGB", kChartTop, kM, kWidth - 2 * kM, kChartH)
        .cb("CBF_Graph3SidesView")
        .help(kInfo, kViewHelp)
        .range(0, 4096)
        .traces(3, kRgbTraces, kRgbNames)
        .grows(ui::GrowXY),
};

}  // namespace

namespace ui {

extern const PanelDef kP3sidesviewDef = {
    P3SIDESVIEW,    "P3SIDESVIEW",
    "3 SIDES VIEW", kWidth,
    kHeight,        "CBF_P3SIDESVIEW",
    kControls,      int(std::size(kControls)),
    true,           GrowXY,
};

}  // namespace ui
