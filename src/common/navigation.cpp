// Settings pages under the tab buttons and display pages beside them.
#include "common/navigation.h"

#include "common/globals.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kTabUnmarked = 0xE0E0E0;
constexpr int kTabMarked = 0xC0C0C0;

const int kTabButtons[] = {MAINP_TAB_INTERFACE, MAINP_TAB_PARA1,    MAINP_TAB_TEACHTABLE,
                           MAINP_TAB_PARA2,     MAINP_TAB_RECORDER, MAINP_TAB_CALIB,
                           MAINP_TAB_TABLEATTR};

// Page n (1..8) with its panel and tab button. The offset page shares the calibration button.
struct TabPage {
    int32_t* panel;
    int button;
};
const TabPage kTabPages[8] = {
    {&interfacepanel, MAINP_TAB_INTERFACE}, {&parapanel1, MAINP_TAB_PARA1},
    {&ttpanel, MAINP_TAB_TEACHTABLE},       {&parapanel2, MAINP_TAB_PARA2},
    {&recpanel, MAINP_TAB_RECORDER},        {&calibpanel1, MAINP_TAB_CALIB},
    {&tapanel, MAINP_TAB_TABLEATTR},        {&calibpanel2, MAINP_TAB_CALIB},
};

}  // namespace

void ShowChildPanelTab(int page) {
    for (int b : kTabButtons) ui::setButtonColor(b, kTabUnmarked);
    for (const TabPage& p : kTabPages) ui::hidePanel(*p.panel);
    if (page < 1 || page > 8) return;
    const TabPage& p = kTabPages[page - 1];
    ui::setButtonColor(p.button, kTabMarked);
    if (page == 1) {
        // Usable again only after a complete connection check.
        ui::setDimmed(INTERFACEP_ACCEPT, true);
        ui::setDimmed(INTERFACEP_CHANGEBAUD, true);
    }
    ui::showPanel(*p.panel);
}

void ShowChildPanelDisp(int page) {
    int32_t* pages[4] = {&datapanel, &graphpanel, &teachpanel1, &teachpanel2};
    for (int32_t* p : pages) ui::hidePanel(*p);
    if (page >= 1 && page <= 4) ui::showPanel(*pages[page - 1]);
}

}  // namespace velmora
