// The RS-232 transport: one serial port, opened by device path, with an input queue of
// 1024 bytes. Port numbers map to devices through serialDeviceOf.
#pragma once

#include <QSerialPort>
#include <cstdint>

namespace comlink {

inline constexpr int kQueueSize = 1024;  // input and output queue, like the link buffers

class SerialTransport {
public:
    // Opens `device` at `baud` with 8 data bits, no parity, one stop bit and no handshake.
    // Closes what was open before. Returns 0, or a negative code of errors.h.
    int open(const char* device, int32_t baud);
    void close();  // harmless when nothing is open
    // False once closed, and once the device has gone away (closed then, with no event).
    bool isOpen() const;
    int32_t baudRate() const;  // the rate the open port runs at, 0 when closed
    // Why the last opening failed, in the system's words ("Permission denied"); empty
    // after one that worked.
    const QString& lastFailure() const { return lastFailure_; }

    void setIoTimeout(double seconds);  // how long a write may wait for the line
    // Writes n bytes; returns n, or a negative code when the port is not open or stalls.
    int write(const unsigned char* data, int n);
    // Bytes waiting in the input queue, never more than kQueueSize.
    int bytesWaiting();
    // Moves up to n waiting bytes to dest; returns how many.
    int read(unsigned char* dest, int n);
    void flush();  // discards what waits to be read; what was written still goes out

private:
    // Created on first use and never deleted: it lives as long as the program, and must
    // not be torn down after the application object at exit.
    QSerialPort* port_ = nullptr;
    int ioTimeoutMs_ = 2000;
    QString lastFailure_;
};

// The program's serial port.
SerialTransport& serialTransport();

// Takes the open line out of exclusive mode at once; safe in a signal handler, for a
// program ended by a signal, which runs no exit handler.
void ReleaseSerialLineNow();

// Device of port number `comport` (1 = first): the comport-th serial device the system
// lists, in the order of their device paths. Returns false when the number has no device.
bool serialDeviceOf(int comport, char* path, int size);

// Negative code (errors.h) for a QSerialPort error; 0 for NoError.
int codeOfSerialError(QSerialPort::SerialPortError error);

}  // namespace comlink
