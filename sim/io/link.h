// A link to the program: feeds received bytes into a session and sends the replies in
// order, honouring the delays, pieces, closes and baud-rate switches of the fault plan.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <vector>

#include "core/session.h"

namespace vsim {

class Link : public QObject {
    Q_OBJECT
public:
    Link(Sensor& sensor, FaultPlan& faults, int idleGapMs, QObject* parent = nullptr);

    Session& session() { return session_; }

    // Queue a reply; replies leave strictly in order, a delayed one holds back the rest.
    void deliver(const Reply& reply);
    // Queue bytes nobody asked for.
    void inject(const std::vector<uint8_t>& bytes);

    // Answer bytes not yet on the line: queued behind a delay or a piece gap, or waiting
    // for the line's pace.
    size_t backlog() const;

    virtual bool hasPeer() const = 0;
    // Drop the connection now (TCP: close the socket; pseudo-terminal: hang up).
    virtual void hangUp() = 0;

signals:
    void requestSeen(Link* self);  // a complete request arrived on this link

protected:
    void received(const char* data, qint64 n);
    void dropQueue();
    virtual void writeOut(const uint8_t* data, size_t n) = 0;
    virtual void switchBaud(int /*index*/) {}
    virtual size_t lineBacklog() const { return 0; }  // written, not yet on the line

private:
    struct Step {
        int delayMs = 0;
        std::vector<uint8_t> bytes;
        bool close = false;
        int newBaud = -1;
    };
    void pump();

    Session session_;
    QElapsedTimer clock_;
    std::deque<Step> steps_;
    QTimer wait_;
    QTimer idle_;  // ends the idle gap of a partial request
    bool waiting_ = false;
    std::vector<Reply> replies_;
};

}  // namespace vsim
