// The pictures of the user's guide (docs/guide.md), taken from the program against a running
// velmora-sim that serves both TCP and a pseudo-terminal: connecting over RS-232 (the
// simulator's pseudo-terminal stands in as serial port 1) and over TCP/IP, the answer to an
// adapter the user may not open, GO with the live page, three colours taught, a recording,
// the white-light calibration page and the service page with its password pop-up.
// Usage (under X):  guide_screens <output-folder> <sensor TCP port> <sensor pseudo-terminal>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "calib/white_light.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/connect.h"
#include "link/serial_ports.h"
#include "link/settings.h"
#include "link/state.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "recorder/recorder.h"
#include "screen_session.h"
#include "support/denied_device.h"
#include "teach/table_attributes.h"
#include "teach/teach_table.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

QString g_out;
QString g_pty;

void save(QWidget* w, const char* name) { tools::SaveWidget(w, g_out, name); }
void savePage(int panel, const char* name) { save(ui::panelWidget(panel), name); }

// What the operator does: a click on the button, which does nothing while it is dimmed.
void click(int button) {
    if (auto* b = qobject_cast<QAbstractButton*>(ui::controlWidget(button))) b->click();
}

// The simulator's pseudo-terminal as the machine's only serial port, described as what it is.
QList<comlink::SerialPortFacts> simulatorPort() {
    return {{g_pty, "sensor simulator (pseudo-terminal)", "", ""}};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) return 2;
    g_out = tools::PictureFolder(argv[1]);
    g_pty = QString::fromLocal8Bit(argv[3]);
    comlink::SetSerialPortSource(simulatorPort);
    QTemporaryDir dir;
    // The program finds its logo beside itself; here its folder is a fresh one.
    QFile::copy(VELMORA_LOGO, dir.filePath("velmora-logo.png"));
    if (!tools::StartAgainstSensor(dir, argv[2])) return 3;
    QWidget* main = ui::panelWidget(mainpanel);
    for (int id : std::initializer_list<int>{INTERFACEP_SENSORID, RECP_ID, COLBIGP_ID, GRPBIGP_ID})
        ui::setValue(id, "LINE 3 CAP SENSOR");

    // RS-232: port 1 at 19200 baud, TRY TO CONNECT.
    ShowChildPanelTab(1);
    ui::setValue(INTERFACEP_PROTOCOL, 0);
    InitConnectPanel();
    RefreshComPortList();
    ui::setValue(INTERFACEP_COMPORT, 1);
    ShowComPortDevice();
    ui::setValue(INTERFACEP_BAUDRATE, 1);
    click(INTERFACEP_TRY);
    if (comecho != 1) return 4;
    save(main, "connect-serial");

    // The same adapter, but the user may not open it.
    CloseSerialPort();
    {
        test::DeniedDevice denied(g_pty.toStdString());
        if (denied.ok()) {
            click(INTERFACEP_TRY);
        } else {
            std::fprintf(stderr, "guide_screens: no picture of a denied port: %s\n",
                         denied.error().c_str());
        }
    }
    if (ui::isVisible(INTERFACEP_CAUSE)) savePage(interfacepanel, "connect-denied");

    // TCP/IP: the simulator's server and port.
    ui::setValue(INTERFACEP_PROTOCOL, 1);
    InitConnectPanel();
    ui::setValue(INTERFACEP_SERVER, "127.0.0.1");
    ui::setValue(INTERFACEP_PORTNUMBER, argv[2]);
    click(INTERFACEP_TRY);
    if (comecho != 1) return 5;
    savePage(interfacepanel, "connect-tcp");

    // GO: the live page while the loop runs; STOP after four seconds.
    ShowChildPanelTab(2);
    ShowChildPanelDisp(1);
    QTimer::singleShot(4000, [main] {
        save(main, "live");
        click(MAINP_STOP);
    });
    click(MAINP_GO);

    // Three colours of the simulator's scene taught into rows 0, 1 and 2.
    ShowChildPanelTab(3);
    ui::setValue(TTP_AUTOINC, 1);
    ui::setValue(TAP_COLORMODE, 1);
    InitSrcPanel();
    ui::setValue(TTP_NO, 0);
    GetPanelValues();
    InitGraphs();
    for (int i = 1; i <= 160; ++i) {
        if (!tools::LiveFrame()) return 6;
        if (i == 60 || i == 100 || i == 140) click(TTP_TEACHDATATO);
    }
    ui::setValue(DATAP_SOURCE, 1);  // the colour plane
    DispVis();
    click(TTP_SHOWTAUGHT);
    if (!tools::LiveFrames(10)) return 6;
    save(main, "teach");

    ui::setValue(DATAP_SOURCE, 0);
    DispVis();

    // An endless recording, one frame a second for twenty seconds, with its graphs.
    QTemporaryDir records;
    std::snprintf(recFileName, sizeof recFileName, "%s",
                  records.filePath("RecordFile.dat").toLocal8Bit().constData());
    ui::setValue(RECP_FILE, recFileName);
    HeaderBeforeNextLine();
    ui::setValue(RECP_MODE, kRecTimedEndless);
    InitRecordPanel();
    ShowChildPanelTab(5);
    ui::setValue(RECP_INTERVAL, 1);
    ShowChildPanelDisp(2);
    InitPanelGraph();
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [] {
        if (ui::value(RECP_FRAMES) >= 20) EndAcquisitionLoop();
    });
    stop.start(20);
    RecordFrame();
    stop.stop();
    save(main, "recorder");
    ShowChildPanelDisp(1);

    // White-light calibration: the page with the raw and calibrated bars of live frames,
    // once the simulator's scene shows its white patch (three raw channels alike).
    ShowChildPanelTab(6);
    for (int i = 0, white = 0; white < 10; ++i) {
        if (i > 600 || !tools::LiveFrame()) return 7;
        SetPanelCalibData();
        const int lo = std::min({dataRawR, dataRawG, dataRawB});
        const int hi = std::max({dataRawR, dataRawG, dataRawB});
        white = lo > 1000 && hi - lo < hi / 4 ? white + 1 : 0;
    }
    savePage(calibpanel1, "calibrate");

    // The service page: the password pop-up, then the offset page behind it.
    ui::setValue(PASSWORDP_PASSWORD, "");
    ui::showModal(passwordpanel);
    savePage(passwordpanel, "service-password");
    ui::removeModal(passwordpanel);
    ShowChildPanelTab(8);
    savePage(calibpanel2, "service-offsets");

    CloseTcpConversation();
    Shutdown();
    return 0;
}
