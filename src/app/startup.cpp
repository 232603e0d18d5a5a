// Start-up and shutdown: loading and placing the panels, the global state, the start-up
// colours and row texts, the recent servers, and the end of the program.
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/bindings.h"
#include "app/branding.h"
#include "app/publish_window.h"
#include "calib/offsets.h"
#include "calib/white_light.h"
#include "common/dimming.h"
#include "common/globals.h"
#include "common/live_graphs.h"
#include "common/navigation.h"
#include "common/regular_file.h"
#include "display/window_place.h"
#include "link/connect.h"
#include "link/program_dir.h"
#include "link/recent_servers.h"
#include "link/settings.h"
#include "link/state.h"
#include "params/panel_values.h"
#include "params/refresh.h"
#include "params/unsent_edits.h"
#include "params/visibility.h"
#include "teach/table_attributes.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

char g_programDir[kPathSize];

struct PanelLoad {
    int32_t* handle;
    int resource;
    bool child;  // placed inside the main panel
    int top, left;
};

// Load order of the panels; child panels share the settings place or the display place.
const PanelLoad kPanels[] = {
    {&mainpanel, MAINP, false, 0, 0},
    {&parapanel1, PARAP1, true, 119, 8},
    {&parapanel2, PARAP2, true, 119, 8},
    {&ttpanel, TTP, true, 119, 8},
    {&datapanel, DATAP, true, 63, 288},
    {&tapanel, TAP, true, 119, 8},
    {&interfacepanel, INTERFACEP, true, 119, 8},
    {&recpanel, RECP, true, 119, 8},
    {&calibpanel1, CALIBP1, true, 119, 8},
    {&calibpanel2, CALIBP2, true, 119, 8},
    {&graphpanel, GRAPHP, true, 63, 288},
    {&teachpanel1, TEACHP1, true, 63, 288},
    {&teachpanel2, TEACHP2, true, 63, 288},
    {&colbigpanel, COLBIGP, false, 0, 0},
    {&grpbigpanel, GRPBIGP, false, 0, 0},
    {&p3sidesview, P3SIDESVIEW, false, 0, 0},
    {&passwordpanel, PASSWORDP, false, 0, 0},
};

// dir + separator + name into a path buffer; an empty path when it does not fit.
void buildPath(char* out, const char* dir, const char* name) {
    int n = snprintf(out, kPathSize, "%s%c%s", dir, QDir::separator().toLatin1(), name);
    if (n < 0 || n >= kPathSize) out[0] = 0;
}

// What start-up could not use of its files, said together once the start is over.
std::string g_startupTrouble;

void noteTrouble(const char* text) {
    if (!text[0]) return;
    if (!g_startupTrouble.empty()) g_startupTrouble += "\n\n";
    g_startupTrouble += text;
}

// The start-up colours and row texts, read as the LOAD button reads a file. Without the file
// (the first start) the built-in colours stand. A file that is there but cannot be used
// keeps them too, and the operator must hear of it: the row texts in it are not on the page,
// and the next SET AS STARTUP FILE would write over them.
void applyStartupFile() {
    char trouble[kPathSize + 160];
    bool missing = false;
    if (!LoadTableAttributes(colorArrayStartupFileName, trouble, sizeof trouble, &missing) &&
        !missing)
        noteTrouble(trouble);
}

void fillRecentServers() {
    static char names[kServerListRead][kServerRecord + 1];
    std::string why;
    const int n = ReadRecentServersFile(ipComboBoxFileName, names, kServerListRead, &why);
    for (int i = 0; i < n; ++i) ui::insertItem(INTERFACEP_SERVER, -1, names[i], i);
    if (why.empty()) return;
    char trouble[kPathSize + 160];
    std::snprintf(trouble, sizeof trouble,
                  "The file \n%s\ncannot be read: %s. The list of recent servers starts empty.",
                  ipComboBoxFileName, UnreadableReason(why).c_str());
    noteTrouble(trouble);
}

}  // namespace

void SetProgramDirectory(const char* dir) {
    snprintf(g_programDir, sizeof g_programDir, "%s", dir ? dir : "");
}

int LoadPanels() {
    BindProgramCallbacks();
    for (const PanelLoad& p : kPanels) {
        *p.handle = ui::loadPanel(p.child ? mainpanel : 0, p.resource);
        if (*p.handle < 0) return -1;
    }
    for (const PanelLoad& p : kPanels)
        if (p.child) ui::setPanelPosition(*p.handle, p.top, p.left);
    ui::setShortcut(MAINP_SEND, "F9");
    ui::setShortcut(MAINP_GET, "F10");
    ui::setShortcut(MAINP_GO, "F11");
    ui::setShortcut(MAINP_STOP, "F12");
    for (const LiveGraph& graph : kLiveGraphs)
        if (graph.freeze) ui::offerFreezeAndExport(graph.control);
    ShowChildPanelTab(2);
    ShowChildPanelDisp(1);
    ui::showPanel(mainpanel);
    return 0;
}

void InitAll() {
    // 1. Fixed sizes and start values.
    anzpara = 247;
    anzframe = 18;
    anzdata = 16;
    anzVec = 31;
    anzOut = 5;
    sync = 85;
    order = 1;
    target = uint16_t(RAM);
    EndAcquisitionLoop();
    tcpcon = 0;
    ForgetOffsetFields();  // the offset page shows 0s, no offsets of the sensor
    ForgetFactorFields();  // nor are the 1024s of the factor fields its factors

    // 2. The program's directory and the files in it: the executable's, or the user's own
    // data folder when the program is installed where the user may not write.
    if (g_programDir[0] == 0)
        SetProgramDirectory(QFile::encodeName(ProgramDirectory()).constData());
    snprintf(proj_dir, sizeof proj_dir, "%s", g_programDir);
    buildPath(ipComboBoxFileName, proj_dir, "IPComboBox.cfg");
    buildPath(conSettingsFileName, proj_dir, "ComSettings.cfg");
    buildPath(colorArrayStartupFileName, proj_dir, "StartupFile.cfg");
    buildPath(recFileName, proj_dir, "RecordFile.dat");
    snprintf(paraFileName, sizeof paraFileName, "%s", proj_dir);
    ui::setValue(RECP_FILE, recFileName);
    {
        char folderFile[kPathSize];
        buildPath(folderFile, proj_dir, "FileDialogFolder.cfg");
        ui::keepLastFolderIn(QFile::decodeName(folderFile));
    }
    // The windows that can be resized come back where the operator left them.
    RememberWindowPlace(ui::panelWidget(mainpanel), "MainWindow");
    RememberWindowPlace(ui::panelWidget(colbigpanel), "ColorNumberWindow");
    RememberWindowPlace(ui::panelWidget(grpbigpanel), "GroupWindow");
    RememberWindowPlace(ui::panelWidget(p3sidesview), "SidesViewWindow");

    // 3. The password entry: at most 20 characters, each shown as '*'.
    ui::setMaxTextLength(PASSWORDP_PASSWORD, 20);
    ui::setPasswordMask(PASSWORDP_PASSWORD, '*');

    // 4. The diagonal of the colour plane.
    for (int i = 0; i < 4096; ++i) {
        xramp[i] = uint16_t(i);
        yramp[i] = uint16_t(4095 - i);
    }

    // 5. The displays of the selected signal source; 6. branding.
    DispVis();
    ShowLogo(5);

    // 7. The parameter values the panels hold at start become the first parameter set.
    // Nothing has been read yet: until something is, only the operator's own changes to
    // them count as not sent to the sensor.
    GetPanelValues();
    NotePagesAsSensorSet();

    // 8. Start-up colours and row texts; 9. the row colours in the four tables.
    g_startupTrouble.clear();
    applyStartupFile();
    for (int j = 0; j < 31; ++j) ApplyRowColor(j, sicolarr[j]);
    // The pages show what the modes of those values give (group display, active rows, the
    // X and Y colours, ...), also when no sensor answers below.
    InitPanelCtrlAttr();

    // 10. The server entry gets its list of recent servers (11).
    ui::makeComboBox(INTERFACEP_SERVER);
    ui::setValueBackground(INTERFACEP_SERVER, 0xE0E0E0);
    fillRecentServers();

    // 12. The saved connection settings and the controls of their transport.
    InitComPortSelector();
    char settingsTrouble[kPathSize + 300];
    const bool linkKnown = GetConnectionSettingsFromFile(settingsTrouble, sizeof settingsTrouble);
    InitConnectPanel();

    // The plant's broker, when Publish.cfg asks for it: told of the connection below.
    noteTrouble(StartPlantPublishing(proj_dir).c_str());

    // 13. The first connection attempt: identification and all parameters. Settings that
    // cannot be used name no link: the operator chooses one on the interface page first.
    if (linkKnown) {
        SetButtonsDimmed(1);
        TryToConnect(UnsentEdits::Discard);  // the pages hold nothing of the operator's yet
        SetButtonsDimmed(0);
    } else {
        noteTrouble(settingsTrouble);
        ShowChildPanelTab(1);
    }

    // The main window stands by now; the files it could not use are named last, so the
    // message does not hold up the connection.
    if (!g_startupTrouble.empty()) ui::messagePopup("ATTENTION!", g_startupTrouble.c_str());
}

void Shutdown() {
    StopPlantPublishing();               // "offline" on the broker while the link is still there
    if (tcpcon) CloseTcpConversation();  // the serial port is left to the system
    SaveWindowPlaces();
    // Top-level windows first, then the main panel with its child panels.
    int32_t* windows[] = {&colbigpanel, &grpbigpanel, &p3sidesview, &passwordpanel, &mainpanel};
    for (int32_t* w : windows) {
        ui::discardPanel(*w);
        *w = 0;
    }
}

int RunVelmora() {
    if (LoadPanels() < 0) return -1;
    InitAll();
    ui::runUserInterface();
    Shutdown();
    return 0;
}

}  // namespace velmora
