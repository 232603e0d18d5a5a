#include "app/branding.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "app/system_folder.h"
#include "common/globals.h"
#include "common/regular_file.h"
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
    TextLine lines[3];  // their texts come from the contact (BannerContact)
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
     {{3, 15, 5, 12, ""}, {3, 15, 20, 12, ""}, {3, 15, 35, 12, ""}}},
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

// The contact file in `folder`, when it is there and can be read.
bool readContact(const QString& folder, ContactLines* out) {
    const QByteArray path =
        QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kContactFile)));
    const FileRead file = ReadRegularFile(path.constData(), kContactFileMaxBytes);
    if (!file.ok) return false;
    *out = ParseContactFile(file.bytes);
    return true;
}

}  // namespace

ContactLines BannerContact() {
    ContactLines c;
    if (readContact(AdministratorFolder(), &c)) return c;
    if (readContact(QString::fromLocal8Bit(proj_dir), &c)) return c;
    c.line[0] = "Velmora";
    return c;
}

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
    const ContactLines contact = BannerContact();
    for (int i = 0; i < 3; ++i)
        if (e.lines[i].text && !contact.line[i].empty())
            showLine(e.lines[i], contact.line[i].c_str());
}

}  // namespace velmora
