// ---- RS-232 transport on QSerialPort -----------------------------------------------------
#include "link/serial_transport.h"

#include <sys/ioctl.h>

#include <cstdlib>
#include <cstring>

#include "link/errors.h"
#include "link/serial_ports.h"

namespace comlink {

namespace {
constexpr int kMaxListedPorts = 256;  // port numbers go up to 256

// The descriptor of the open port, -1 while none is open. QSerialPort puts the line in
// exclusive mode (TIOCEXCL) when it opens it. That mode belongs to the line, not to our
// descriptor: a program that ends with the port open leaves the line exclusive, and every
// later opening by an ordinary user fails with "Device or resource busy" (for a
// pseudo-terminal until its master goes). So the mode is cleared on every way out: each
// close, and the program's exit with the port still open.
int openDescriptor = -1;

// The same for the lock file QSerialPort takes beside the line (/var/lock/LCK..ttyUSB0): it
// goes only with a close, and one left by an ended program of another user keeps the line
// closed to everybody else. So a port still open at the exit is closed then.
SerialTransport* openAtExit = nullptr;

void releaseLine(int fd) {
    if (fd >= 0) ::ioctl(fd, TIOCNXCL);
}

void releaseAtExit() {
    if (openAtExit) openAtExit->close();
    releaseLine(openDescriptor);
}
}  // namespace

void ReleaseSerialLineNow() { releaseLine(openDescriptor); }

int SerialTransport::open(const char* device, int32_t baud) {
    close();
    if (!port_) {
        std::atexit(releaseAtExit);
        port_ = new QSerialPort();
        // A device that went away (a USB adapter pulled out, a line hung up) is closed: left
        // open, its descriptor reports the hang-up again on every turn of the event loop, and
        // a wait for an answer would spin instead of sleeping. Opening it again by its path
        // finds it once it is back.
        QObject::connect(port_, &QSerialPort::errorOccurred,
                         [this](QSerialPort::SerialPortError e) {
                             if (e == QSerialPort::ResourceError) close();
                         });
    }
    port_->setPortName(QString::fromLocal8Bit(device));
    port_->setBaudRate(baud);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    // Bytes beyond the queue stay with the driver until we read: a sensor that floods the
    // line cannot make us hold more than kQueueSize bytes.
    port_->setReadBufferSize(kQueueSize);
    if (!port_->open(QIODevice::ReadWrite)) {
        const int code = codeOfSerialError(port_->error());
        lastFailure_ = port_->errorString();
        port_->clearError();
        return code < 0 ? code : kComCannotOpen;
    }
    lastFailure_.clear();
    openDescriptor = int(port_->handle());
    openAtExit = this;
    return 0;
}

void SerialTransport::close() {
    if (port_ && port_->isOpen()) {
        releaseLine(int(port_->handle()));
        port_->close();
    }
    openDescriptor = -1;
    openAtExit = nullptr;
    if (port_) port_->clearError();
}

bool SerialTransport::isOpen() const { return port_ && port_->isOpen(); }

int32_t SerialTransport::baudRate() const { return isOpen() ? port_->baudRate() : 0; }

void SerialTransport::setIoTimeout(double seconds) { ioTimeoutMs_ = int(seconds * 1000.0); }

int SerialTransport::write(const unsigned char* data, int n) {
    if (!isOpen()) return kComPortNotOpen;
    if (port_->write(reinterpret_cast<const char*>(data), n) != n) return kComIoError;
    port_->flush();
    if (port_->bytesToWrite() > 0 && !port_->waitForBytesWritten(ioTimeoutMs_)) return kComTimeout;
    return n;
}

int SerialTransport::bytesWaiting() {
    if (!isOpen()) return 0;
    // QSerialPort fetches from the driver only when the event loop tells it to; ask the
    // driver too, so the count is what the line has delivered by now.
    int pending = 0;
    if (port_->bytesAvailable() < kQueueSize && ::ioctl(port_->handle(), FIONREAD, &pending) == 0 &&
        pending > 0) {
        port_->waitForReadyRead(0);
    }
    const qint64 n = port_->bytesAvailable();
    return n < kQueueSize ? int(n) : kQueueSize;
}

int SerialTransport::read(unsigned char* dest, int n) {
    if (!isOpen() || n <= 0) return 0;
    const qint64 got = port_->read(reinterpret_cast<char*>(dest), n);
    return got > 0 ? int(got) : 0;
}

// Only what waits to be read goes: the output holds nothing but our own requests, and
// clearing it would cut one still on the line (STOP pressed as a triggered recording
// starts sends the stop order right behind the start order).
void SerialTransport::flush() {
    if (isOpen()) port_->clear(QSerialPort::Input);
}

SerialTransport& serialTransport() {
    static SerialTransport transport;
    return transport;
}

bool serialDeviceOf(int comport, char* path, int size) {
    if (comport < 1 || size <= 0) return false;
    // The same list the port selector shows, so number n is the n-th entry there.
    static char devices[kMaxListedPorts][kDevicePathSize];
    const int n = ListSerialPorts(devices, kMaxListedPorts);
    if (comport > n) return false;
    const size_t len = std::strlen(devices[comport - 1]);
    if (len >= size_t(size)) return false;
    std::memcpy(path, devices[comport - 1], len + 1);
    return true;
}

int codeOfSerialError(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::NoError:
            return 0;
        case QSerialPort::DeviceNotFoundError:
            return kComInvalidPort;
        case QSerialPort::PermissionError:  // in use by another program, or not ours to open
        case QSerialPort::OpenError:
        case QSerialPort::UnsupportedOperationError:  // the device refuses our line settings
            return kComCannotOpen;
        case QSerialPort::NotOpenError:
            return kComPortNotOpen;
        case QSerialPort::TimeoutError:
            return kComTimeout;
        case QSerialPort::ResourceError:
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
            return kComIoError;
        default:
            return kComSystemError;
    }
}

}  // namespace comlink
