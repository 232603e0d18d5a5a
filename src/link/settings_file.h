// "ComSettings.cfg": the connection settings as five text lines, each ended by "\n":
//   1  transport: 0 RS-232, 1 TCP/IP        (a line of at most 100 characters counts)
//   2  serial port number, 1 = first port   (100)
//   3  baud-rate index 0..4                 (100)
//   4  server name or IP address            (255)
//   5  TCP port as text                     (31)
// and, only when the operator named a serial device by its path, a sixth:
//   6  serial device path                   (255); it replaces the port number of line 2
// Line 2 keeps a number either way, so a reader that knows five lines finds what it expects
// and ignores the sixth.
// The numbers are written without leading blanks or zeros and read with a plain decimal
// conversion. Pure code: no Qt, no panels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velmora {

inline constexpr int kSettingsNumberLine = 100;  // characters of lines 1..3 that count
inline constexpr int kServerNameMax = 255;       // characters of line 4 (ipBuf holds 256)
inline constexpr int kPortTextMax = 31;          // characters of line 5 (portNumStr holds 32)
inline constexpr int kDevicePathMax = 255;       // characters of line 6 (comDevice holds 256)
// The five lines at their read limits take under 600 bytes; a file edited by hand may hold
// longer lines (cut when read) or more after them. Anything larger is no settings file.
inline constexpr int64_t kComSettingsMaxBytes = 65536;

struct ComSettings {
    uint16_t protocol = 0;  // 0 RS-232, 1 TCP/IP
    uint16_t port = 1;      // serial port number
    uint16_t baud = 1;      // baud-rate index, 1 = 19200
    char server[kServerNameMax + 1] = {};
    char portText[kPortTextMax + 1] = {};
    char device[kDevicePathMax + 1] = {};  // serial device path; empty: the port number
};

// Reads one line of `f` into `buf`: at most `max` characters are kept, the rest of an
// overlong line is skipped, the line end ("\n", or "\r\n" from another system) is dropped.
// False when the file has ended before the line began.
bool ReadSettingsLine(FILE* f, char* buf, int max);

// The plain decimal conversion of the settings: leading blanks, an optional sign, then
// digits; anything else ends the number, text that is no number gives 0. Saturates at the
// limits of int32_t instead of overflowing.
int32_t DecimalValue(const char* text);

// The TCP port named by the settings' text: 1 to 5 digits of value 0 to 65535, with
// nothing else but blanks (spaces, tabs) before and after them. False, leaving `port` alone,
// for any other text: unlike the plain conversion, a text's leading digits are no port when
// anything but blanks follows them.
bool TcpPortOf(const char* text, int32_t* port);

// Reads the five lines and the device path, when there is one. What the file lacks or holds wrongly
// falls back as follows:
//   - a missing line: transport 0, port 1, baud index 1, empty server, empty TCP port, no
//     device path;
//   - text where a number belongs reads as 0 (then the range rules below apply);
//   - a transport other than 0 and 1 becomes 0 (RS-232);
//   - a port number outside 1..256 becomes 1;
//   - a baud-rate index outside 0..4 becomes 1 (19200);
//   - an overlong line is cut at its read limit; the next line starts after its line end.
// Always fills `s` completely.
void ReadComSettings(FILE* f, ComSettings* s);

// What reading the settings file at a path gave.
struct ComSettingsFile {
    bool ok = false;       // `ReadComSettings` filled the settings from the file
    bool missing = false;  // nothing at the path: the first start
    int badLine = 0;       // 1..6: that line holds bytes no settings file holds, or line 6 a
                           // device path longer than kDevicePathMax
    std::string why;       // otherwise, when not ok: why the file cannot be read
};

// Reads the settings file at `path`, opened without waiting, when it is a regular file of at
// most kComSettingsMaxBytes. Its first six lines must be text: a zero byte or another control
// character than a tab (a binary file, the wrong file) makes the line unusable. Within that,
// the fallbacks of ReadComSettings apply. Unless ok, `s` holds the defaults.
ComSettingsFile ReadComSettingsFile(const char* path, ComSettings* s);

// What line `line` (1..6) of the settings file holds, as in "holds no serial port number".
const char* SettingsLineContent(int line);

// Makes the settings' transport, serial port, baud-rate index and server the link's
// (comprotocol, comport, baudrate, ipBuf), and a device path, when the settings name one,
// comDevice (without one, comDevice stays as it is). The TCP port stays text: each program
// reads it its own way.
void UseComSettings(const ComSettings& s);

// Writes the five lines, and the sixth when the settings name a device path. A server name,
// TCP port text or path is cut at its limit and at any line break, so the file always holds
// exactly five lines, or six. Returns false when writing failed.
bool WriteComSettings(FILE* f, const ComSettings& s);

}  // namespace velmora
