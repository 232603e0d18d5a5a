// ---- link state -------------------------------------------------------------------------
#include "link/state.h"

namespace velmora {

// Defines the link globals once for all units that include the header. Without initialisers they
// start zeroed, so comprotocol begins as kProtocolSerial, poll as 0 and the device and host
// strings as empty.
unsigned char szWriteBuf[kLinkBufSize];
unsigned char szReadBuf[kLinkBufSize];
uint16_t order;
uint16_t comprotocol;
uint16_t comport;
uint16_t baudrate;
char comDevice[256];
char ipBuf[256];
int32_t portNum;
int32_t g_hconversation;
uint16_t tcpcon;
int32_t dataSize;
int32_t bytesToRead;
int32_t bytesRead;
int32_t answerSurplus;
uint64_t unaskedBytes;
uint16_t nBytesW;
int16_t ret;
double tstart;
double tdiff;
uint16_t comecho;
uint16_t poll;
char szStatus[48];

}  // namespace velmora
