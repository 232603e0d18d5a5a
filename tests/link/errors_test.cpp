// Status texts of failed openings and connections, and the baud-rate index.
#include "link/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected row: a code handed to the lookup and the exact text it must return.
struct Text {
    int code;
    const char* text;
};

// Codes -5, -8 and -100 share one text, so the text alone does not identify the code. The "0" in
// the text for -4 is the digit zero, and the comparison is exact.
TEST(LinkTexts, SerialCodesGiveTheirTexts) {
    const Text table[] = {
        {-1, "Unknown system error"}, {-2, "Invalid port number"}, {-3, "Port is not open"},
        {-4, "Unknown I/0 error"},    {-5, "RS-232 error!"},       {-6, "No serial port found"},
        {-7, "Cannot open port"},     {-8, "RS-232 error!"},       {-99, "Timeout"},
        {-100, "RS-232 error!"},
    };
    // Wrapped in std::string so that the characters are compared and not two pointers; the code is
    // printed on failure.
    for (const Text& t : table)
        EXPECT_EQ(std::string(comlink::comErrorText(t.code)), t.text) << t.code;
}

// The texts for -11, -12 and -17 end in a blank that belongs to them. Codes -100 and 0 give the
// same text as -21.
TEST(LinkTexts, TcpCodesGiveTheirTextsWithTheirBlanks) {
    const Text table[] = {
        {-1, "UnableToRegisterService"},
        {-2, "UnableToEstablishConnection"},
        {-3, "ExistingServer"},
        {-4, "FailedToConnect"},
        {-5, "ServerNotRegistered"},
        {-6, "TooManyConversations"},
        {-7, "ReadFailed"},
        {-8, "WriteFailed"},
        {-9, "InvalidParameter"},
        {-10, "OutOfMemory"},
        {-11, "TimeOutError "},
        {-12, "NoConnectionEstablished "},
        {-13, "GeneralIOErr"},
        {-14, "ConnectionClosed"},
        {-15, "UnableToLoadWinsockDLL"},
        {-16, "IncorrectWinsockDLLVersion"},
        {-17, "NetworkSubsystemNotReady "},
        {-18, "ConnectionsStillOpen"},
        {-19, "DisconnectPending"},
        {-20, "InfoNotAvailable"},
        {-21, "Connection to server failed"},
        {-100, "Connection to server failed"},
        {0, "Connection to server failed"},
    };
    for (const Text& t : table)
        EXPECT_EQ(std::string(comlink::tcpErrorText(t.code)), t.text) << t.code;
}

// Index 5 is the first past the list and 65535 the largest a uint16_t can hold; both must give the
// rate of index 1.
TEST(LinkTexts, BaudRateIndexOutsideTheListRunsAt19200) {
    const struct {
        uint16_t index;
        int32_t rate;
    } table[] = {{0, 9600},   {1, 19200}, {2, 38400}, {3, 57600},
                 {4, 115200}, {5, 19200}, {7, 19200}, {65535, 19200}};
    for (const auto& t : table) EXPECT_EQ(comlink::baudRateOf(t.index), t.rate) << t.index;
}

}  // namespace
