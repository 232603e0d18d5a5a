#include "io/pty_link.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace vsim {

namespace {
constexpr size_t kMaxBacklog = 64 * 1024;  // nobody reads the line: keep the newest bytes
}

PtyLink::PtyLink(Sensor& sensor, FaultPlan& faults, int idleGapMs, bool pace, QObject* parent)
    : Link(sensor, faults, idleGapMs, parent), sensor_(sensor), pace_(pace) {
    paceTimer_.setTimerType(Qt::PreciseTimer);
    connect(&paceTimer_, &QTimer::timeout, this, &PtyLink::flush);
    lineClock_.start();
}

PtyLink::~PtyLink() {
    closeFds();
    if (!link_.isEmpty()) ::unlink(QFile::encodeName(link_).constData());
}

bool PtyLink::open(const QString& linkPath, QString& err) {
    link_ = linkPath;
    return makePair(err);
}

bool PtyLink::makePair(QString& err) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        err = QString("openpty: %1").arg(std::strerror(errno));
        master_ = slave_ = -1;
        return false;
    }
    // A serial line carries bytes unchanged: no echo, no line editing, no translation.
    termios tio;
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    device_ = QString::fromLocal8Bit(name);
    lineBaud_ = sensor_.baudIndex();

    readNote_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNote_.get(), &QSocketNotifier::activated, this, &PtyLink::readable);
    writeNote_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    writeNote_->setEnabled(false);
    connect(writeNote_.get(), &QSocketNotifier::activated, this, &PtyLink::flush);

    if (!link_.isEmpty()) {
        const QByteArray lp = QFile::encodeName(link_);
        ::unlink(lp.constData());
        if (::symlink(name, lp.constData()) != 0) {
            err = QString("symlink %1: %2").arg(link_, std::strerror(errno));
            return false;
        }
    }
    return true;
}

void PtyLink::closeFds() {
    readNote_.reset();
    writeNote_.reset();
    paceTimer_.stop();
    out_.clear();
    pendingBaud_ = -1;
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

void PtyLink::hangUp() {
    dropQueue();
    session().reset();
    closeFds();
    QString err;
    if (makePair(err)) emit reopened(device_);
}

void PtyLink::readable() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0 && pace_) {
            // The bytes came at once; on the line they follow one another at the rate. Each
            // is taken at the time it would have arrived, so the answer to a request waits
            // for the request's last byte.
            inputFreeNs_ = std::max<int64_t>(inputFreeNs_, lineClock_.nsecsElapsed());
            for (ssize_t i = 0; i < n; ++i) {
                inputFreeNs_ += byteNs();
                received(buf + i, 1);
                if (master_ < 0) return;  // a fault hung the line up
            }
            continue;
        }
        if (n > 0) {
            received(buf, n);
            if (master_ < 0) return;  // a fault hung the line up
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // EAGAIN, or EIO while no slave is open
    }
}

int PtyLink::bytesPerSecond() const {
    const int baud = baudOfIndex(lineBaud_);
    return (baud > 0 ? baud : 19200) / 10;  // start bit, 8 data bits, stop bit
}

int64_t PtyLink::byteNs() const { return 1000000000LL / bytesPerSecond(); }

void PtyLink::writeOut(const uint8_t* data, size_t n) {
    if (master_ < 0) return;
    if (out_.empty() && pace_) {
        // Not before the bytes received so far, the request among them, have come in.
        burstStartNs_ = std::max<int64_t>(lineClock_.nsecsElapsed(), inputFreeNs_);
        pacedBytes_ = 0;
    }
    out_.insert(out_.end(), data, data + n);
    if (out_.size() > kMaxBacklog) out_.erase(out_.begin(), out_.end() - kMaxBacklog);
    flush();
}

void PtyLink::switchBaud(int index) {
    pendingBaud_ = index;
    if (out_.empty()) flush();
}

void PtyLink::flush() {
    if (master_ < 0) return;
    size_t allowed = out_.size();
    if (pace_ && !out_.empty()) {
        // A byte is out once its whole line time has passed.
        const int64_t elapsed = lineClock_.nsecsElapsed() - burstStartNs_;
        const int64_t due = elapsed > 0 ? elapsed / byteNs() : 0;
        allowed = size_t(std::max<int64_t>(0, std::min<int64_t>(due - pacedBytes_, out_.size())));
    }
    size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(master_, out_.data() + done, allowed - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EAGAIN: the line's buffer is full
    }
    out_.erase(out_.begin(), out_.begin() + done);
    pacedBytes_ += int64_t(done);

    if (out_.empty()) {
        paceTimer_.stop();
        if (writeNote_) writeNote_->setEnabled(false);
        if (pendingBaud_ >= 0) {  // the answer has left at the old rate
            lineBaud_ = pendingBaud_;
            pendingBaud_ = -1;
        }
        return;
    }
    if (done < allowed) {
        if (writeNote_) writeNote_->setEnabled(true);
    } else if (pace_ && !paceTimer_.isActive()) {
        paceTimer_.start(1);
    }
}

}  // namespace vsim
