#include "app/branding.h"

#include <QFile>
#include <cstdio>

#include "common/globals.h"
#include "link/program_dir.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr const char* kTitle = "Velmora V3.2";

struct TextLine {
    int style;  // 1, 2 or 3 (ShowInfoText1..3); 0 = no line
    int left, top, size;
    const char* text;
};

struct Edition {
    int bannerColor;
    int logoTop, logoLeft;
    const char*
        bitmap;      // file in the program's directory (else the installed one), nullptr for none
    TextLine title;  // its text is always the program title
    TextLine lines[3];
};

// One entry per edition. Edition 5 is the one the program shows; the others are plain
// variants kept so that an edition can be chosen without new code.
const Edition kEditions[13] = {
    {0x0080FF, 0, 0, nullptr, {3, 15, 18, 18, nullptr}, {}},
    {0x404040, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x008040, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x800000, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x404080, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF,
     6,
     325,
     "velmora-logo.png",
     {3, 323, 30, 18, nullptr},
     {{3, 15, 5, 12, "Velmora colour sensing"},
      {3, 15, 20, 12, "Service: see your sensor's documentation"},
      {3, 15, 35, 12, "Demo build - no support contact configured"}}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
    {0x0080FF, 6, 325, "velmora-logo.png", {3, 323, 30, 18, nullptr}, {}},
};

void showLine(const TextLine& l, const char* text) {
    switch (l.style) {
        case 1:
            ShowInfoText1(0, text, l.left, l.top, l.size);
            break;
        case 2:
            ShowInfoText2(0, text, l.left, l.top, l.size);
            break;
        case 3:
            ShowInfoText3(0, text, l.left, l.top, l.size);
            break;
        default:
            break;
    }
}

void textLine(const char* text, int left, int top, int size, int textRgb, int backgroundRgb) {
    ui::newTextMessage(mainpanel, top, left, text, ui::kPanelFont, size, textRgb, backgroundRgb);
}

}  // namespace

void ShowInfoText1(int, const char* text, int left, int top, int size) {
    textLine(text, left, top, size, 0x808080, 0xFFFFFF);
}
void ShowInfoText2(int, const char* text, int left, int top, int size) {
    textLine(text, left, top, size, 0x000000, 0xFFFFFF);
}
void ShowInfoText3(int, const char* text, int left, int top, int size) {
    textLine(text, left, top, size, 0xFFFFFF, -1);
}

void ShowLogo(int edition) {
    if (edition < 0 || edition > 12) return;
    const Edition& e = kEditions[edition];
    ui::setValue(MAINP_BANNER, double(e.bannerColor));
    if (e.bitmap) {
        // Beside the program's own files first (a run from the build folder, or a picture
        // the user put there), else the one installed with the program.
        char path[2 * kPathSize];
        snprintf(path, sizeof path, "%s/%s", proj_dir, e.bitmap);
        if (!QFile::exists(QFile::decodeName(path))) {
            const QByteArray installed =
                QFile::encodeName(InstalledDataDirectory() + "/" + e.bitmap);
            snprintf(path, sizeof path, "%s", installed.constData());
        }
        ui::setPicture(MAINP_LOGO, path);
    }
    showLine(e.title, kTitle);
    for (const TextLine& l : e.lines)
        if (l.text) showLine(l, l.text);
}

}  // namespace velmora
