// ---- connection settings, the connection attempt and the baud-rate change -----------------
#include "link/settings.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "common/navigation.h"
#include "common/regular_file.h"
#include "link/atomic_file.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/errors.h"
#include "link/exchange.h"
#include "link/recent_servers.h"
#include "link/request.h"
#include "link/serial_ports.h"
#include "link/settings_file.h"
#include "link/state.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

char portNumStr[32];

namespace {

constexpr int kPortLabelSize = 64;
constexpr const char* kNoPortNumber = "Invalid port number";
constexpr const char* kPathTooLong = "Device path too long";

// The device path as the operator typed it, blanks around it aside.
QByteArray namedDevicePath() { return ui::text(INTERFACEP_DEVICEPATH).trimmed().toLocal8Bit(); }

// A longer path would be cut to the name of some other device: it is refused instead.
bool namedDevicePathFits() { return namedDevicePath().size() < qsizetype(sizeof comDevice); }

// The device line describes what TRY TO CONNECT opens: the named device where there is one,
// otherwise the device with the selected port number.
void showDeviceLine(const QList<comlink::SerialPortFacts>& ports, int number) {
    const QByteArray path = namedDevicePath();
    const QString text = path.isEmpty() ? comlink::DescribePortNumber(ports, number)
                                        : comlink::DescribeNamedDevice(ports, path, number);
    ui::setValue(INTERFACEP_DEVICE, text.toUtf8().constData());
}

// The text of a string control, cut to `max` bytes (never inside a UTF-8 sequence).
void controlText(int control, char* out, int max) {
    const QByteArray t = ui::text(control).toUtf8();
    int n = t.size() < max ? int(t.size()) : max;
    while (n > 0 && n < t.size() && (uchar(t[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, t.constData(), size_t(n));
    out[n] = '\0';
}

void takeSettingsFromControls() {
    comprotocol = uint16_t(ui::intValue(INTERFACEP_PROTOCOL));
    comport = uint16_t(ui::intValue(INTERFACEP_COMPORT));
    baudrate = uint16_t(ui::intValue(INTERFACEP_BAUDRATE));
    controlText(INTERFACEP_SERVER, ipBuf, int(sizeof ipBuf) - 1);
    controlText(INTERFACEP_PORTNUMBER, portNumStr, int(sizeof portNumStr) - 1);
    // A named device replaces the port number; blanks around a typed path are no part of it.
    // One too long to hold names no device (the attempt is refused before it opens one).
    const QByteArray path = namedDevicePath();
    std::snprintf(comDevice, sizeof comDevice, "%s", namedDevicePathFits() ? path.constData() : "");
}

// The device path field shows the device the link uses, comDevice (from the settings file
// or given to the program), and offers the stable names there are now.
void fillDevicePathList(const char* text) {
    ui::deleteItems(INTERFACEP_DEVICEPATH, 0, -1);
    const QStringList names = comlink::StableSerialNames();
    for (int i = 0; i < int(names.size()); ++i)
        ui::insertItem(INTERFACEP_DEVICEPATH, -1, names[i].toLocal8Bit().constData(), i);
    ui::setValue(INTERFACEP_DEVICEPATH, text);
    if (ui::itemCount(INTERFACEP_COMPORT) > 0)
        showDeviceLine(comlink::SerialPortList(), ui::intValue(INTERFACEP_COMPORT));
}

void setBothStatus(const char* text) {
    ui::setValue(DATAP_STATUS, text);
    ui::setValue(INTERFACEP_STATUS, text);
}

// Refills the port selector whenever the interface page is shown or the selector's list
// is about to open (mouse press, or the keys that open a list).
class PortListWatcher : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
            case QEvent::Show:
                if (obj == page_) RefreshComPortList();
                break;
            case QEvent::MouseButtonPress:
                if (obj == selector_) RefreshComPortList();
                break;
            case QEvent::KeyPress: {
                const auto* k = static_cast<QKeyEvent*>(ev);
                const bool opens = k->key() == Qt::Key_F4 || k->key() == Qt::Key_Space ||
                                   ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
                                    (k->modifiers() & Qt::AltModifier));
                if (obj == selector_ && opens) RefreshComPortList();
                break;
            }
            default:
                break;
        }
        return false;
    }
    QPointer<QWidget> page_;
    QPointer<QWidget> selector_;
};

PortListWatcher* watcher() {
    static PortListWatcher* w = new PortListWatcher;
    return w;
}

// Refills the selector with the ports there are now and selects port number `selected`;
// the device line follows.
void fillPortList(int selected) {
    const QList<comlink::SerialPortFacts> ports = comlink::SerialPortList();
    const int n = int(ports.size());
    if (selected < 1) selected = 1;

    ui::deleteItems(INTERFACEP_COMPORT, 0, -1);
    char label[kPortLabelSize];
    for (int i = 0; i < n; ++i) {
        // The name under /dev (ttyUSB0, pts/4); a path elsewhere by its last part.
        const QByteArray device = ports[i].device.toLocal8Bit();
        const char* name = device.constData();
        if (device.startsWith("/dev/")) {
            name += 5;
        } else if (const char* slash = std::strrchr(name, '/')) {
            name = slash + 1;
        }
        std::snprintf(label, sizeof label, "%d  %s", i + 1, name);
        ui::insertItem(INTERFACEP_COMPORT, -1, label, i + 1);
    }
    if (selected > n) {
        std::snprintf(label, sizeof label, "%d  (none)", selected);
        ui::insertItem(INTERFACEP_COMPORT, -1, label, selected);
    }
    ui::setValue(INTERFACEP_COMPORT, selected);
    showDeviceLine(ports, selected);
}

}  // namespace

void RefreshComPortList() {
    fillPortList(ui::itemCount(INTERFACEP_COMPORT) > 0 ? ui::intValue(INTERFACEP_COMPORT) : 1);
    // What the operator typed stays; the stable names are looked up afresh.
    fillDevicePathList(ui::text(INTERFACEP_DEVICEPATH).toLocal8Bit().constData());
}

void ShowComPortDevice() {
    showDeviceLine(comlink::SerialPortList(), ui::intValue(INTERFACEP_COMPORT));
}

void InitComPortSelector() {
    PortListWatcher* w = watcher();
    QWidget* page = ui::panelWidget(interfacepanel);
    QWidget* selector = ui::controlWidget(INTERFACEP_COMPORT);
    if (page && page != w->page_) {
        w->page_ = page;
        page->installEventFilter(w);
    }
    if (selector && selector != w->selector_) {
        w->selector_ = selector;
        selector->installEventFilter(w);
    }
    RefreshComPortList();
}

bool GetConnectionSettingsFromFile(char* trouble, size_t troubleSize) {
    if (trouble && troubleSize) trouble[0] = '\0';
    ComSettings s;
    const ComSettingsFile read = conSettingsFileName[0]
                                     ? ReadComSettingsFile(conSettingsFileName, &s)
                                     : ComSettingsFile{false, true, 0, {}};
    if (!read.ok) {
        comprotocol = 0;
        comport = 1;
        baudrate = 1;
        fillDevicePathList(comDevice);
        if (read.missing) return true;
        // Whatever port 1 is on this machine, a broken file is no reason to send it requests.
        if (trouble && troubleSize) {
            char what[200];
            if (read.badLine != 0)
                std::snprintf(what, sizeof what, "holds no %s in line %d.",
                              SettingsLineContent(read.badLine), read.badLine);
            else
                std::snprintf(what, sizeof what, "cannot be read: %s.",
                              UnreadableReason(read.why).c_str());
            std::snprintf(trouble, troubleSize,
                          "The file \n%s\n%s\nNo connection was tried: choose the link on the "
                          "interface page and press TRY TO CONNECT.",
                          conSettingsFileName, what);
        }
        return false;
    }

    UseComSettings(s);
    std::snprintf(portNumStr, sizeof portNumStr, "%s", s.portText);

    ui::setValue(INTERFACEP_PROTOCOL, comprotocol);
    fillPortList(comport);  // the saved number stays selectable even when its port is gone
    ui::setValue(INTERFACEP_BAUDRATE, baudrate);
    ui::setValue(INTERFACEP_SERVER, ipBuf);
    ui::setValue(INTERFACEP_PORTNUMBER, portNumStr);
    fillDevicePathList(comDevice);
    return true;
}

void InitConnectPanel() {
    const int protocol = ui::intValue(INTERFACEP_PROTOCOL);
    if (protocol != kProtocolSerial && protocol != kProtocolTcp) return;
    comprotocol = uint16_t(protocol);
    const bool serial = protocol == kProtocolSerial;
    ui::setVisible(INTERFACEP_COMPORT, serial);
    ui::setVisible(INTERFACEP_DEVICEPATH, serial);
    ui::setVisible(INTERFACEP_DEVICE, serial);
    ui::setVisible(INTERFACEP_BAUDRATE, serial);
    ui::setVisible(INTERFACEP_CHANGEBAUD, serial);
    ui::setVisible(INTERFACEP_SERVER, !serial);
    ui::setVisible(INTERFACEP_PORTNUMBER, !serial);
}

void TryToConnect(UnsentEdits edits) {
    // Asked before anything happens, so that a question left open changes nothing yet.
    if (edits == UnsentEdits::Ask) edits = AskAboutUnsentEdits();
    CloseSerialPort();
    setBothStatus("TRY");
    // An adapter plugged in since the page was shown is found now; the number chosen stays.
    RefreshComPortList();
    takeSettingsFromControls();
    ui::processEvents();  // so that "TRY" shows

    ui::setValue(DATAP_COMPORT, comport);
    ui::setValue(DATAP_SERVER, ipBuf);
    // Only a port number in digits is tried. The field takes nothing else, but a settings
    // file edited by hand can hold anything: "5021x" must not pass for port 5021, nor "abc"
    // for port 0.
    const bool portIsNumber = TcpPortOf(portNumStr, &portNum);
    if (!portIsNumber) portNum = 0;

    if (comprotocol == kProtocolTcp) {
        ui::setVisible(DATAP_COMPORT, false);
        ui::setVisible(DATAP_SERVER, true);
        if (portIsNumber) {
            InitTCP_IP();
        } else {
            // A failed attempt like any other: the conversation before is given up.
            CloseTcpConversation();
            ret = int16_t(comlink::kTcpInvalidParameter);
            setBothStatus(kNoPortNumber);
        }
    } else {
        ui::setVisible(DATAP_COMPORT, true);
        ui::setVisible(DATAP_SERVER, false);
        if (namedDevicePathFits()) {
            InitRS232();
        } else {
            // The device line says why; no other device is opened in its place.
            ret = int16_t(comlink::kComInvalidPort);
            setBothStatus(kPathTooLong);
        }
    }
    if (ret < 0) {
        // The opening's own error text stays in both status displays.
        EndAcquisitionLoop();
        comecho = 0;
        ShowChildPanelTab(1);
        return;
    }
    CheckComLine(edits);
}

bool SaveCommunicationSettings() {
    takeSettingsFromControls();
    // A TCP link saved with a port that is none would fail at every start.
    int32_t port = 0;
    if (comprotocol == kProtocolTcp && !TcpPortOf(portNumStr, &port)) {
        setBothStatus(kNoPortNumber);
        ui::setDimmed(INTERFACEP_ACCEPT, true);
        return false;
    }
    if (comprotocol == kProtocolSerial && !namedDevicePathFits()) {
        setBothStatus(kPathTooLong);
        ui::setDimmed(INTERFACEP_ACCEPT, true);
        return false;
    }
    ComSettings s;
    s.protocol = comprotocol;
    s.port = comport;
    s.baud = baudrate;
    std::snprintf(s.server, sizeof s.server, "%s", ipBuf);
    std::snprintf(s.portText, sizeof s.portText, "%s", portNumStr);
    std::snprintf(s.device, sizeof s.device, "%.*s", kDevicePathMax, comDevice);
    AtomicFile f = BeginAtomicWrite(conSettingsFileName);
    if (f.out) WriteComSettings(f.out, s);
    if (CommitAtomicWrite(f, conSettingsFileName)) return true;
    char text[kPathSize + 200];
    std::snprintf(text, sizeof text,
                  "The connection settings could not be saved to\n%s\n(%s).\n"
                  "The file keeps what it held before.",
                  conSettingsFileName, std::strerror(f.error));
    ui::messagePopup("ATTENTION!", text);
    return false;
}

void ChangeBaudrate() {
    // The reconnection reads the sensor's set: what it would replace is asked about before
    // the sensor is told anything. The rate changes either way.
    const UnsentEdits edits = AskAboutUnsentEdits();
    baudrate = uint16_t(ui::intValue(INTERFACEP_BAUDRATE));
    ui::setValue(INTERFACEP_STATUS, "Try to change Baudrate!");

    // The request goes out at the rate the port runs at now; the sensor echoes at that
    // rate too and switches afterwards.
    FlushComQueues();
    order = frame::kBaudRate;
    FillTxBuf(frame::kBaudRate, baudrate, 0, 0);
    SendCheckingEcho(3);
    if (comecho == 0) return;

    ui::setValue(INTERFACEP_STATUS, "Success!");
    InitRS232();
    TryToConnect(edits);
    if (comecho == 1)
        ui::messagePopup("INFO!", "Success! \n\nConfirme new Baudrate \nwith EEPROM and SEND.");
}

void CommitRecentServer() {
    static char names[kServerListRead + 1][kServerRecord + 1];
    ui::setDimmed(INTERFACEP_ACCEPT, true);
    controlText(INTERFACEP_SERVER, ipBuf, int(sizeof ipBuf) - 1);

    int count = ui::itemCount(INTERFACEP_SERVER);
    if (count > kServerListRead) count = kServerListRead;
    for (int i = 0; i < count; ++i) {
        const QByteArray label = ui::itemLabel(INTERFACEP_SERVER, i).toUtf8();
        std::snprintf(names[i], sizeof names[i], "%.*s", kServerRecord, label.constData());
    }
    count = PushRecentServer(names, count, kServerListMax, ipBuf);

    ui::deleteItems(INTERFACEP_SERVER, 0, -1);
    for (int i = 0; i < count; ++i) ui::insertItem(INTERFACEP_SERVER, -1, names[i], i);
    ui::setValue(INTERFACEP_SERVER, ipBuf);
    if (ipComboBoxFileName[0] && !WriteRecentServersFile(ipComboBoxFileName, names, count)) {
        char text[kPathSize + 200];
        std::snprintf(text, sizeof text,
                      "The list of recent servers could not be saved to\n%s\n(%s).",
                      ipComboBoxFileName, std::strerror(errno));
        ui::messagePopup("ATTENTION!", text);
    }
}

}  // namespace velmora
