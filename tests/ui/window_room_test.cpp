// Windows that grow: at the default size every control sits where its panel table puts it;
// a larger window gives its room to the controls the tables let grow (graphs, the settings
// tables, the big read-outs), and the rest keeps its size and moves with its neighbours.
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

#include "common/globals.h"
#include "support/app_fixture.h"
#include "ui/internal.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// The windows that can be resized, with their default sizes.
struct Window {
    int32_t* panel;
    int width, height;
};
const Window kWindows[] = {
    {&mainpanel, 940, 716},
    {&colbigpanel, 360, 220},
    {&grpbigpanel, 360, 220},
    {&p3sidesview, 700, 560},
};

class WindowRoom : public test::PanelsTest {
protected:
    QRect rectOf(int id) { return ui::controlWidget(id)->geometry(); }
};

TEST_F(WindowRoom, AtTheDefaultSizeEveryControlAndPageSitsWhereItsTableSaysAfterAGrownSpell) {
    for (const Window& w : kWindows) ui::setPanelSize(*w.panel, 1600, 1000);
    for (const Window& w : kWindows) ui::setPanelSize(*w.panel, w.width, w.height);
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        const int handle = ui::panelOf(def->controls[0].id);
        EXPECT_EQ(ui::panelWidget(handle)->size(), QSize(def->width, def->height)) << def->name;
        for (int i = 0; i < def->controlCount; ++i) {
            const ui::ControlDef& d = def->controls[i];
            EXPECT_EQ(rectOf(d.id), QRect(d.left, d.top, d.width, d.height)) << d.name;
        }
    }
    // The pages of the main window: settings pages and display pages at their places.
    const QRect settings(layout::kTabLeft, layout::kTabTop, layout::kTabWidth, layout::kTabHeight);
    const QRect display(layout::kDispLeft, layout::kDispTop, layout::kDispWidth,
                        layout::kDispHeight);
    for (int32_t page : {parapanel1, parapanel2, ttpanel, tapanel, interfacepanel, recpanel,
                         calibpanel1, calibpanel2})
        EXPECT_EQ(ui::panelWidget(page)->geometry(), settings) << page;
    for (int32_t page : {datapanel, graphpanel, teachpanel1, teachpanel2})
        EXPECT_EQ(ui::panelWidget(page)->geometry(), display) << page;
    // The big read-out in its default size.
    EXPECT_EQ(ui::controlWidget(COLBIGP_COLNO)->font().pixelSize(), 90);
}

TEST_F(WindowRoom, AGrownMainWindowGoesToTheGraphsAndTheSettingsTables) {
    ui::setPanelSize(mainpanel, 1600, 1000);  // 660 wider, 284 taller
    // The data page takes all of it, and on it the graphs.
    EXPECT_EQ(ui::panelWidget(datapanel)->geometry(), QRect(288, 63, 644 + 660, 642 + 284));
    for (int graph : {int(DATAP_CHART_RGB), int(DATAP_CHART_INT)})
        EXPECT_EQ(rectOf(graph), QRect(224, 8, 412 + 660, 528 + 284)) << graph;
    for (int graph : {DATAP_GRAPH_XY, DATAP_GRAPH_TEACH, DATAP_GRAPH_INTBAND}) {
        EXPECT_EQ(rectOf(graph).width(), 412 + 660) << graph;
        EXPECT_GT(rectOf(graph).height(), ui::control(graph)->def->height) << graph;
    }
    // Bars and displays keep their size and place; what lies under the graphs moves down.
    EXPECT_EQ(rectOf(DATAP_BAR_RED), QRect(8, 100, 64, 200));
    EXPECT_EQ(rectOf(DATAP_COLNO), QRect(114, 326, 98, 24));
    EXPECT_EQ(rectOf(DATAP_STATUS), QRect(8, 600 + 284, 420, 24));
    EXPECT_EQ(rectOf(DATAP_SHOWGRAPH).top(), 546 + 284);
    // The settings pages take the height; SEND and the target buttons stay below them.
    EXPECT_EQ(ui::panelWidget(ttpanel)->geometry(), QRect(8, 119, 272, 520 + 284));
    EXPECT_EQ(rectOf(MAINP_SEND), QRect(8, 676 + 284, 66, 32));
    EXPECT_EQ(rectOf(MAINP_RAM), QRect(8, 646 + 284, 88, 24));
    EXPECT_EQ(rectOf(MAINP_BANNER), QRect(0, 0, 1600, 58));
    // The 31 rows of the teach, group, hold and attribute tables all show, without scrolling.
    ui::showPanel(mainpanel);
    for (int table :
         {int(TTP_TABLE), int(PARAP2_GROUPTABLE), int(PARAP2_HOLDTABLE), int(TAP_TABLE)}) {
        ui::showPanel(ui::panelOf(table));
        auto* t = qobject_cast<QTableWidget*>(ui::controlWidget(table));
        ASSERT_NE(t, nullptr);
        const int last = t->rowCount() - 1;
        EXPECT_GE(t->rowCount(), 31) << table;  // the hold table has a row for 255 too
        EXPECT_LE(t->rowViewportPosition(last) + t->rowHeight(last), t->viewport()->height())
            << "table " << table << " cuts its last row";
        EXPECT_GE(t->rowViewportPosition(0), 0);
    }
}

TEST_F(WindowRoom, TheThreeSidesViewsGraphsShareTheWindow) {
    ui::setPanelSize(p3sidesview, 1400, 1000);
    const QRect xy = rectOf(P3SIDESVIEW_GRAPH_XY), xint = rectOf(P3SIDESVIEW_GRAPH_XINT),
                yint = rectOf(P3SIDESVIEW_GRAPH_YINT), chart = rectOf(P3SIDESVIEW_CHART_RGB);
    for (const QRect& r : {xint, yint}) {  // alike, to the pixel each end is rounded to
        EXPECT_NEAR(r.width(), xy.width(), 1);
        EXPECT_EQ(r.height(), xy.height());
        EXPECT_EQ(r.top(), xy.top());
    }
    EXPECT_GT(xy.width(), 224 * 1.8);
    EXPECT_GT(xy.height(), 224 * 1.5);
    EXPECT_LT(xy.right(), xint.left());
    EXPECT_LT(xint.right(), yint.left());
    EXPECT_EQ(xy.left(), 8);
    EXPECT_EQ(yint.right() + 1, 1400 - 8);
    EXPECT_EQ(chart.left(), 8);
    EXPECT_EQ(chart.right() + 1, 1400 - 8);
    EXPECT_GT(chart.top(), xy.bottom());
    EXPECT_EQ(chart.bottom() + 1, 1000 - 8);
}

TEST_F(WindowRoom, TheBigReadOutsScaleTheirNumberWithTheWindow) {
    const QSize sizes[] = {{360, 220}, {720, 440}, {1080, 440}, {1080, 1000}, {1920, 1080}};
    for (int32_t* window : {&colbigpanel, &grpbigpanel}) {
        const int big = *window == colbigpanel ? int(COLBIGP_COLNO) : int(GRPBIGP_GROUP);
        const int id = *window == colbigpanel ? int(COLBIGP_ID) : int(GRPBIGP_ID);
        int last = 0;
        for (const QSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            ui::setPanelSize(*window, size.width(), size.height());
            // The display takes the window's room, the name line its width.
            EXPECT_EQ(rectOf(big), QRect(10, 56, size.width() - 20, size.height() - 70));
            EXPECT_EQ(rectOf(id), QRect(10, 8, size.width() - 20, 24));
            // The largest number the sensor sends, whole inside the display's frame.
            QWidget* w = ui::controlWidget(big);
            const QFontMetrics fm(w->font());
            EXPECT_LE(fm.horizontalAdvance("255") + 6, w->contentsRect().width());
            EXPECT_LE(fm.height(), w->contentsRect().height());
            EXPECT_GE(w->font().pixelSize(), last);
            last = w->font().pixelSize();
        }
        EXPECT_GE(last, 5 * 90);  // read from across the line
        ui::setPanelSize(*window, 720, 440);
        EXPECT_GT(ui::controlWidget(big)->font().pixelSize(), 90 * 19 / 10);
    }
}

TEST_F(WindowRoom, ResizableWindowsAreNeverSmallerThanTheirDefault) {
    for (const Window& w : kWindows) {
        QWidget* widget = ui::panelWidget(*w.panel);
        EXPECT_EQ(widget->minimumSize(), QSize(w.width, w.height));
        EXPECT_EQ(widget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        ui::setPanelSize(*w.panel, 100, 100);
        EXPECT_EQ(widget->size(), QSize(w.width, w.height));
    }
    // The password pop-up keeps its one size.
    QWidget* password = ui::panelWidget(passwordpanel);
    EXPECT_EQ(password->minimumSize(), password->maximumSize());
}

}  // namespace
