// The sensor's serial side on a pseudo-terminal: the simulator holds the master, the
// program opens the slave device like a serial port. The line can be paced at the sensor's
// baud rate (10 bits per byte) both ways, so exchanges take as long as on a real line: an
// answer starts no earlier than its request could have arrived, and leaves at the rate.
#pragma once

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "io/link.h"

namespace vsim {

class PtyLink : public Link {
    Q_OBJECT
public:
    PtyLink(Sensor& sensor, FaultPlan& faults, int idleGapMs, bool pace, QObject* parent = nullptr);
    ~PtyLink() override;

    // Creates the terminal pair; with a non-empty `linkPath` a symlink to the slave device
    // is placed there (an existing symlink is replaced).
    bool open(const QString& linkPath, QString& err);
    QString devicePath() const { return device_; }
    int lineBaudIndex() const { return lineBaud_; }

    bool hasPeer() const override { return master_ >= 0; }
    // Unplugs the line: the program's side sees a hang-up. A fresh pair is created at once
    // (the symlink follows it) and announced through `reopened`.
    void hangUp() override;

signals:
    void reopened(const QString& device);

protected:
    void writeOut(const uint8_t* data, size_t n) override;
    void switchBaud(int index) override;
    size_t lineBacklog() const override { return out_.size(); }

private:
    void readable();
    void flush();
    void closeFds();
    bool makePair(QString& err);
    int bytesPerSecond() const;

    Sensor& sensor_;
    bool pace_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between programs
    QString device_;
    QString link_;
    std::unique_ptr<QSocketNotifier> readNote_;
    std::unique_ptr<QSocketNotifier> writeNote_;
    std::vector<uint8_t> out_;  // bytes not yet written
    int lineBaud_ = 1;          // rate the line runs at now
    int pendingBaud_ = -1;      // switch once `out_` has drained
    int64_t byteNs() const;     // the line time of one byte at the current rate

    QTimer paceTimer_;
    QElapsedTimer lineClock_;   // the time of the paced line, both ways
    int64_t inputFreeNs_ = 0;   // when the bytes received so far have come over the line
    int64_t burstStartNs_ = 0;  // when the output being paced started
    int64_t pacedBytes_ = 0;    // bytes written since `burstStartNs_`
};

}  // namespace vsim
