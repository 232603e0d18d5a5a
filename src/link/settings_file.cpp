// ---- "ComSettings.cfg" ------------------------------------------------------------------
#include "link/settings_file.h"

#include <cerrno>
#include <cstring>

#include "common/regular_file.h"
#include "link/state.h"

namespace velmora {

namespace {

constexpr int kMaxPortNumber = 256;
constexpr int kMaxBaudIndex = 4;
constexpr int kMaxTcpPort = 65535;
constexpr int kTcpPortDigits = 5;

// Copies `text` into `out` (room for max characters), ending at the first line break.
void copyField(char* out, int max, const char* text) {
    // Writes up to max + 1 bytes, so `out` must have room for the terminator beyond the `max`
    // characters.
    int n = 0;
    while (n < max && text[n] != '\0' && text[n] != '\n' && text[n] != '\r') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

// The line count shared by both checks on the raw bytes and by the name table of
// SettingsLineContent, so they must change together with the lines ReadComSettings reads.
constexpr int kSettingsLines = 6;

// The first of the first six lines that holds a zero byte or a control character other than
// a tab (the line end, "\n" or "\r\n", aside); 0 when there is none.
int binaryLine(const std::string& bytes) {
    int line = 1;
    for (size_t i = 0; i < bytes.size() && line <= kSettingsLines; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            // After the sixth line break `line` is 7 and the loop ends, so bytes further down
            // cannot make the file unusable.
            ++line;
        } else if (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n')) {
            // A carriage return passes only as part of a line end or as the very last byte; in
            // "12\r3" it falls through to the control character test and condemns the line.
            continue;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return line;
        }
    }
    return 0;
}

// 6 when the device path line is longer than a path may be: cut, it would name another
// device; 0 otherwise. (The other lines keep their beginnings, as they always have.)
int overlongDeviceLine(const std::string& bytes) {
    size_t start = 0;
    for (int line = 1; line < kSettingsLines; ++line) {
        start = bytes.find('\n', start);
        if (start == std::string::npos) return 0;
        ++start;
    }
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    // The line end is not counted: a path of 255 bytes passes, one of 256 gives 6.
    return end - start > size_t(kDevicePathMax) ? kSettingsLines : 0;
}

}  // namespace

bool ReadSettingsLine(FILE* f, char* buf, int max) {
    int n = 0;
    // The first character is read ahead of the loop to tell an empty line from the end of the
    // file: "\n" gives an empty text and true.
    int c = fgetc(f);
    if (c == EOF) {
        buf[0] = '\0';
        return false;
    }
    for (; c != EOF && c != '\n'; c = fgetc(f)) {
        // Characters past `max` are still consumed, so the next call starts at the next line.
        // `buf` needs max + 1 bytes.
        if (n < max) buf[n++] = char(c);
    }
    if (n > 0 && buf[n - 1] == '\r') --n;
    buf[n] = '\0';
    return true;
}

int32_t DecimalValue(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // The cap is one above INT32_MAX so that "-2147483648" keeps its value; times ten plus a
        // digit it still fits in int64_t.
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // saturate, keep reading
    }
    if (negative) return int32_t(-v);
    return v > INT32_MAX ? INT32_MAX : int32_t(v);
}

bool TcpPortOf(const char* text, int32_t* port) {
    // Blanks around the digits come from a file edited by hand (" 5021", "5021 "); they are
    // no part of the port. Blanks between digits are.
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    int32_t v = 0;
    int n = 0;
    for (; p[n] >= '0' && p[n] <= '9'; ++n) {
        // A sixth digit refuses the text even when it is a leading zero ("005021"), which also
        // keeps `v` at 99999 or less.
        if (n == kTcpPortDigits) return false;
        v = v * 10 + (p[n] - '0');
    }
    // For "50 21" the digits end after "50", and the 2 behind the blank refuses the text.
    for (const char* q = p + n; *q != '\0'; ++q)
        if (*q != ' ' && *q != '\t') return false;
    if (n == 0 || v > kMaxTcpPort) return false;
    *port = v;
    return true;
}

void ReadComSettings(FILE* f, ComSettings* s) {
    *s = ComSettings{};
    // One buffer serves all six lines, so it must hold the largest of their read limits plus the
    // terminator.
    char line[kServerNameMax + 1];

    if (ReadSettingsLine(f, line, kSettingsNumberLine)) {
        const int32_t v = DecimalValue(line);
        // The range is tested on the 32-bit value, before narrowing: 65537 cast first would turn
        // into 1 and pass.
        s->protocol = (v == 0 || v == 1) ? uint16_t(v) : 0;
    } else {
        return;
    }
    if (ReadSettingsLine(f, line, kSettingsNumberLine)) {
        const int32_t v = DecimalValue(line);
        s->port = (v >= 1 && v <= kMaxPortNumber) ? uint16_t(v) : 1;
    } else {
        return;
    }
    if (ReadSettingsLine(f, line, kSettingsNumberLine)) {
        const int32_t v = DecimalValue(line);
        s->baud = (v >= 0 && v <= kMaxBaudIndex) ? uint16_t(v) : 1;
    } else {
        return;
    }
    if (!ReadSettingsLine(f, line, kServerNameMax)) return;
    copyField(s->server, kServerNameMax, line);
    if (!ReadSettingsLine(f, line, kPortTextMax)) return;
    copyField(s->portText, kPortTextMax, line);
    // A file of five lines ends here, with `device` still empty from the reset above.
    if (!ReadSettingsLine(f, line, kDevicePathMax)) return;
    copyField(s->device, kDevicePathMax, line);
}

ComSettingsFile ReadComSettingsFile(const char* path, ComSettings* s) {
    *s = ComSettings{};
    ComSettingsFile result;
    FileRead file = ReadRegularFile(path, kComSettingsMaxBytes);
    if (!file.ok) {
        result.missing = file.missing;
        result.why = file.why;
        return result;
    }
    // Both checks run on the raw bytes before anything is parsed, so a refused file leaves `s` at
    // its defaults.
    result.badLine = binaryLine(file.bytes);
    if (result.badLine == 0) result.badLine = overlongDeviceLine(file.bytes);
    if (result.badLine != 0) return result;
    if (file.bytes.empty()) {  // no line at all: every fallback
        result.ok = true;
        return result;
    }
    // The stream reads straight from the memory of `file.bytes`, which must stay unchanged until
    // fclose.
    FILE* f = fmemopen(file.bytes.data(), file.bytes.size(), "r");
    if (f == nullptr) {
        result.why = std::strerror(errno);
        return result;
    }
    ReadComSettings(f, s);
    std::fclose(f);
    result.ok = true;
    return result;
}

const char* SettingsLineContent(int line) {
    static const char* const kContent[kSettingsLines] = {"transport",       "serial port number",
                                                         "baud-rate index", "server name",
                                                         "TCP port",        "serial device path"};
    return line >= 1 && line <= kSettingsLines ? kContent[line - 1] : "setting";
}

void UseComSettings(const ComSettings& s) {
    static_assert(sizeof ipBuf > kServerNameMax, "ipBuf holds every server name");
    static_assert(sizeof comDevice > kDevicePathMax, "comDevice holds every device path");
    comprotocol = s.protocol;
    comport = s.port;
    baudrate = s.baud;
    std::snprintf(ipBuf, sizeof ipBuf, "%s", s.server);
    // An empty path must not overwrite comDevice, which may already name a device from elsewhere.
    if (s.device[0] != '\0') std::snprintf(comDevice, sizeof comDevice, "%s", s.device);
}

bool WriteComSettings(FILE* f, const ComSettings& s) {
    char server[kServerNameMax + 1];
    char portText[kPortTextMax + 1];
    // Cutting at a line break keeps the later lines in place: a server text "a\nb" is written as
    // "a", where otherwise "b" would be read back as the TCP port.
    copyField(server, kServerNameMax, s.server);
    char device[kDevicePathMax + 1];
    copyField(portText, kPortTextMax, s.portText);
    copyField(device, kDevicePathMax, s.device);
    if (fprintf(f, "%u\n%u\n%u\n%s\n%s\n", unsigned(s.protocol), unsigned(s.port), unsigned(s.baud),
                server, portText) <= 0)
        return false;
    return device[0] == '\0' || fprintf(f, "%s\n", device) > 0;
}

}  // namespace velmora
