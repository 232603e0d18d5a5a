// The TCP transport: one client connection to the sensor's server. Connecting runs in the
// background while the caller processes events; received data and the server's disconnect
// reach a callback on the user-interface thread.
#pragma once

#include <QAbstractSocket>
#include <QString>
#include <cstdint>

class QTcpSocket;

namespace comlink {

// Events passed to the callback.
inline constexpr int kTcpEventConnect = 1;
inline constexpr int kTcpEventDisconnect = 2;
inline constexpr int kTcpEventDataReady = 3;

// handle, event, error code, callback data; returns 0.
using TcpCallback = int (*)(unsigned handle, int event, int error, void* data);

class TcpTransport {
public:
    enum class State { Idle, Connecting, Connected, Failed };

    // Drops any connection and starts connecting to host:port. The outcome shows in state()
    // once events have been processed. On success the callback receives data-ready events
    // (from within event processing) and, when the server closes, one disconnect event.
    void startConnect(const char* host, int32_t port, TcpCallback callback, unsigned handle);
    State state() const { return state_; }
    int failureCode() const { return code_; }  // negative code of errors.h once Failed
    // Why the attempt failed, in words ("connection refused: nothing listens on that port");
    // empty while it has not.
    const QString& failureReason() const { return reason_; }
    // Ends the connection or the attempt; the callback hears nothing of it.
    void abort();

    // Writes n bytes, waiting at most timeoutMs for the socket to take them. Returns n or a
    // negative code.
    int write(const unsigned char* data, int n, int timeoutMs);
    // Moves up to max received bytes to dest without waiting; returns how many.
    int read(unsigned char* dest, int max);
    int64_t bytesAvailable() const;

private:
    void ensureSocket();
    void fail(int code, const QString& reason);

    // Created on first use and never deleted, like the serial port.
    QTcpSocket* socket_ = nullptr;
    State state_ = State::Idle;
    int code_ = 0;
    QString reason_;
    TcpCallback callback_ = nullptr;
    unsigned handle_ = 0;
    unsigned generation_ = 0;  // bumped by every abort, so stale queued events are dropped
};

// The program's TCP connection.
TcpTransport& tcpTransport();

// Negative code (errors.h) for a socket error.
int codeOfSocketError(QAbstractSocket::SocketError error);
// What a socket error means for the operator, in words; empty for the errors that have no
// words of ours (the socket's own description says it then).
const char* reasonOfSocketError(QAbstractSocket::SocketError error);

}  // namespace comlink
