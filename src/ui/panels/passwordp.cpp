// PASSWORDP: the modal pop-up that guards the offset calibration page.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";

// The entry across the pop-up, OK and CANCEL side by side under it.
constexpr int kL = 20, kW = 200, kGap = 8, kBtnW = (kW - kGap) / 2;
constexpr int kEntryTop = 36, kBtnTop = kEntryTop + layout::kRowHeight + 12;

const ui::ControlDef kControls[] = {
    // A plain string until start-up turns it into a masked password entry. Enter tries it.
    CTL(PASSWORDP_PASSWORD, String, "PASSWORD", kEntryTop, kL, kW, layout::kRowHeight)
        .cb("CBF_StringEnterPW"),
    // OK is Enter; CANCEL is Escape and the close box.
    CTL(PASSWORDP_OK, CommandButton, "OK", kBtnTop, kL, kBtnW, layout::kButtonHeight)
        .cb("CBF_ButtonPasswordOk")
        .help(kInfo, " Open the offset calibration with the password typed. "),
    CTL(PASSWORDP_CANCEL, CommandButton, "CANCEL", kBtnTop, kL + kBtnW + kGap, kBtnW,
        layout::kButtonHeight)
        .cb("CBF_ButtonPasswordCancel")
        .help(kInfo, " Close without opening the offset calibration. "),
};

constexpr int kHeight = kBtnTop + layout::kButtonHeight + 14;

}  // namespace

namespace ui {

extern const PanelDef kPasswordpDef = {
    PASSWORDP, "PASSWORDP",     "PASSWORD", 240,
    kHeight,   "CBF_PASSWORDP", kControls,  int(sizeof kControls / sizeof kControls[0]),
    true,
};

}  // namespace ui
