// INTERFACEP: the connection settings page (tab 1). Transport, serial port and baud rate or
// server and TCP port, the connection attempt, the baud-rate change, ACCEPT and the sensor ID.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";

constexpr ui::RingItem kProtocols[] = {{"RS-232", 0}, {"TCP/IP", 1}};
constexpr ui::RingItem kFirstPort[] = {{"1", 1}};
constexpr ui::RingItem kBaudrates[] = {
    {"9600", 0}, {"19200", 1}, {"38400", 2}, {"57600", 3}, {"115200", 4},
};

// One column 240 wide; labelled controls keep an 18 px strip free above their body.
constexpr int kL = 16, kW = 240, kHalfW = 114, kRightL = kL + kW - kHalfW;
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;
// The device line holds five lines of text (device, description and maker, which may take
// two, serial number, which may take two), the cause under the status six (device and
// reason, then the remedy).
constexpr int kPathTop = 126;
constexpr int kDeviceTop = kPathTop + kH + 22, kDeviceH = 84;
constexpr int kTryTop = kDeviceTop + kDeviceH + 8;
constexpr int kStatusTop = kTryTop + kBtnH + 24;
constexpr int kCauseTop = kStatusTop + kH + 4, kCauseH = 92;
constexpr int kChangeBaudTop = kCauseTop + kCauseH + 8;
// CHANGE BAUDRATE and ACCEPT share a row, each as wide as its text needs.
constexpr int kChangeBaudW = 148, kAcceptW = kW - kChangeBaudW - 8, kAcceptL = kL + kW - kAcceptW;
constexpr int kSensorIdTop = kChangeBaudTop + kBtnH + 24;

// The serial settings and the TCP settings share one row: only the chosen transport's pair
// is visible. RS-232 is the default, so the TCP pair starts hidden.
const ui::ControlDef kControls[] = {
    CTL(INTERFACEP_PROTOCOL, Ring, "INTERFACE", 30, kL, kW, kH)
        .cb("CBF_EditCommunicationProtocol")
        .help(kInfo, " Select RS232 or TCP/IP Interface. ")
        .ring(kProtocols, 2)
        .range(0, 1, 0),
    // Filled by the program with the serial ports that exist (item value = port number),
    // refreshed whenever this page is shown or the list is opened.
    CTL(INTERFACEP_COMPORT, Ring, "COM-PORT", 78, kL, kHalfW, kH)
        .cb("CBF_EditSelectComPort")
        .help(kInfo, " Select a serial COM-PORT.")
        .ring(kFirstPort, 1)
        .range(1, 256, 1),
    CTL(INTERFACEP_BAUDRATE, Ring, "BAUDRATE", 78, kRightL, kHalfW, kH)
        .cb("CBF_EditSelectBaudrate")
        .help(kInfo,
              "Select the Baudrate for data transfer. \n\nAttention! Sensor and user surface "
              "\nmust work with the same Baudrate. ")
        .ring(kBaudrates, 5)
        .range(0, 4, 1),
    CTL(INTERFACEP_SERVER, ComboString, "SERVER", 78, kL, 160, kH)
        .cb("CBF_StringIpAdress")
        .help(kInfo, " Select a Server by name or IP address.")
        .txt("")
        .hidden(),
    // A TCP port: digits only, 0 to 65535.
    CTL(INTERFACEP_PORTNUMBER, String, "PORT", 78, kL + 168, kW - 168, kH)
        .cb("CBF_StringPortNumber")
        .help(kInfo, " Select a port number.")
        .wholeNumber(0, 65535)
        .txt("")
        .hidden(),
    // Any device by its path (a pseudo-terminal, a /dev/serial/by-id/ name, which the list
    // offers where there are any); empty, the COM-PORT number is used. RS-232 only.
    CTL(INTERFACEP_DEVICEPATH, ComboString, "DEVICE PATH", kPathTop, kL, kW, kH)
        .cb("CBF_StringDevicePath")
        .help(kInfo,
              " Name a serial device by its path, \n e.g. /dev/serial/by-id/... or /dev/pts/3. "
              "\n It replaces the COM-PORT number; \n leave it empty to use the number. ")
        .txt(""),
    // Written by the program with the port list: RS-232 only, like the port selector.
    CTL(INTERFACEP_DEVICE, TextBox, "DEVICE", kDeviceTop, kL, kW, kDeviceH)
        .help(kInfo,
              " The device of the selected COM-PORT number \n and what the system tells "
              "about it. ")
        .txt(""),
    CTL(INTERFACEP_TRY, CommandButton, "TRY TO CONNECT", kTryTop, kL, kW, kBtnH)
        .cb("CBF_ButtonTryToConnect")
        .help(kInfo, " Try to connect sensor."),
    CTL(INTERFACEP_STATUS, StringDisplay, "STATUS", kStatusTop, kL, kW, kH).txt(""),
    // Shown only while a failed opening of the serial port has something to say.
    CTL(INTERFACEP_CAUSE, TextBox, "", kCauseTop, kL, kW, kCauseH)
        .help(kInfo, " Why the serial port could not be opened, \n and what to do about it. ")
        .txt("")
        .hidden(),
    // Both stay dimmed until a connection attempt has read the sensor completely.
    CTL(INTERFACEP_CHANGEBAUD, CommandButton, "CHANGE BAUDRATE", kChangeBaudTop, kL, kChangeBaudW,
        kBtnH)
        .cb("CBF_ButtonChangeBaudrate")
        .help(kInfo,
              "Save selected Baudrate to sensor. \n\nConfirm new baudrate with EEPROM and SEND.")
        .dimmedAtStart(),
    CTL(INTERFACEP_ACCEPT, CommandButton, "ACCEPT", kChangeBaudTop, kAcceptL, kAcceptW, kBtnH)
        .cb("CBF_ButtonAccept")
        .help(kInfo, " Accept settings for communication \n and switch to parapanel. ")
        .dimmedAtStart(),
    CTL(INTERFACEP_SENSORID, String, "SENSOR ID", kSensorIdTop, kL, kW, kH)
        .cb("CBF_EditID")
        .help(kInfo,
              " Insert sensor identification. \n This ID will be displayed in some panels of "
              "the software.")
        .txt(""),
};

}  // namespace

namespace ui {

extern const PanelDef kInterfacepDef = {
    INTERFACEP,
    "INTERFACEP",
    "INTERFACE",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_INTERFACEP",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowY,
};

}  // namespace ui
