// ---- link error texts and baud rates -----------------------------------------------------
#include "link/errors.h"

namespace comlink {

// The cases repeat the values of the kCom constants in errors.h, so a changed constant needs its
// case changed too.
const char* comErrorText(int code) {
    switch (code) {
        case -1:
            return "Unknown system error";
        case -2:
            return "Invalid port number";
        case -3:
            return "Port is not open";
        case -4:
            return "Unknown I/0 error";  // sic: a zero, as the sensor's users know it
        case -6:
            return "No serial port found";
        case -7:
            return "Cannot open port";
        case -99:
            return "Timeout";
        // Code -5 has no case and ends here, as do zero and positive codes, so the result is never
        // null.
        default:
            return "RS-232 error!";
    }
}

// A text is found by its position alone: an entry added or removed in the middle would shift the
// text of each code after it.
const char* tcpErrorText(int code) {
    // Several texts end in a blank; operators and their documents know them that way.
    static const char* const texts[] = {
        "UnableToRegisterService",      // -1
        "UnableToEstablishConnection",  // -2
        "ExistingServer",               // -3
        "FailedToConnect",              // -4
        "ServerNotRegistered",          // -5
        "TooManyConversations",         // -6
        "ReadFailed",                   // -7
        "WriteFailed",                  // -8
        "InvalidParameter",             // -9
        "OutOfMemory",                  // -10
        "TimeOutError ",                // -11
        "NoConnectionEstablished ",     // -12
        "GeneralIOErr",                 // -13
        "ConnectionClosed",             // -14
        "UnableToLoadWinsockDLL",       // -15
        "IncorrectWinsockDLLVersion",   // -16
        "NetworkSubsystemNotReady ",    // -17
        "ConnectionsStillOpen",         // -18
        "DisconnectPending",            // -19
        "InfoNotAvailable",             // -20
    };
    // Code -1 gives index 0 and -20 gives index 19, the last entry; the range test keeps other
    // codes from reading outside the table.
    if (code <= -1 && code >= -20) return texts[-code - 1];
    // kTcpOther (-100) ends here, as do zero and positive codes.
    return "Connection to server failed";
}

int32_t baudRateOf(uint16_t index) {
    switch (index) {
        case 0:
            return 9600;
        case 1:
            return 19200;
        case 2:
            return 38400;
        case 3:
            return 57600;
        case 4:
            return 115200;
        // Index 5, for example, gives the same rate as index 1, so the result does not tell a
        // caller that the index was out of range.
        default:
            return 19200;
    }
}

}  // namespace comlink
