// The scripted operator of the package check. Loaded into the installed program with
// LD_PRELOAD, it works the real window on the offscreen platform as a user does, finding the
// controls by their names, and says on stderr what it saw ("operator: ..."):
//
//   VELMORA_CHECK_TCP=HOST:PORT   the first start: on the INTERFACE page choose TCP/IP, type
//                                 the server and the port (each confirmed with Enter), press
//                                 TRY TO CONNECT and, once the sensor was read, ACCEPT, which
//                                 saves the settings; then close the window.
//   not set                       a start with saved settings (the demo): wait until the
//                                 start-up connection has read the sensor, close the window.
//
// Pop-ups are answered by closing them, and said. When something does not come within
// 90 s, or the window does not do what a user expects, it says so and ends the program
// with exit status 70.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kGiveUpMs = 90000;

void say(const QString& text) {
    std::fprintf(stderr, "operator: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

[[noreturn]] void giveUp(const QString& why) {
    say("gave up: " + why);
    ::_exit(70);
}

template <typename W>
W* control(const char* name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name))
            if (auto* found = qobject_cast<W*>(w)) return found;
    giveUp(QString("no control %1").arg(name));
}

QString statusText() { return control<QLineEdit>("INTERFACEP_STATUS")->text(); }

void typeAndEnter(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

class Operator : public QObject {
public:
    Operator() {
        const QByteArray tcp = qgetenv("VELMORA_CHECK_TCP");
        firstStart_ = !tcp.isEmpty();
        server_ = QString::fromLatin1(tcp).section(':', 0, 0);
        port_ = QString::fromLatin1(tcp).section(':', 1);
        clock_.start();
        // Two timers: a timer does not fire again while its own handler runs, and a press
        // of the steps' may wait inside for a pop-up that the watch must answer.
        connect(&watch_, &QTimer::timeout, this, &Operator::watch);
        connect(&steps_, &QTimer::timeout, this, &Operator::step);
        watch_.start(100);
        steps_.start(100);
    }

private:
    void watch() {
        if (clock_.elapsed() > kGiveUpMs) giveUp(QString("still at step %1").arg(step_));
        if (QWidget* popup = QApplication::activeModalWidget()) {
            auto* box = qobject_cast<QMessageBox*>(popup);
            say("pop-up: " + (box ? box->text() : popup->windowTitle()).simplified());
            popup->close();
        }
    }

    void step() {
        if (QApplication::activeModalWidget()) return;  // the watch answers it first
        // Start-up is over once the program's own event loop runs.
        if (QThread::currentThread()->loopLevel() < 1) return;
        switch (step_) {
            case 0: {
                auto* logo = control<QLabel>("MAINP_LOGO");
                say(logo->pixmap().isNull() ? "logo: missing" : "logo: shown");
                if (!firstStart_) {
                    step_ = 10;
                    return;
                }
                control<QPushButton>("MAINP_TAB_INTERFACE")->click();
                auto* protocol = control<QComboBox>("INTERFACEP_PROTOCOL");
                protocol->setFocus();
                while (protocol->currentText() != "TCP/IP" &&
                       protocol->currentIndex() < protocol->count() - 1)
                    QTest::keyClick(protocol, Qt::Key_Down);
                if (protocol->currentText() != "TCP/IP") giveUp("no TCP/IP on the page");
                step_ = 1;
                return;
            }
            case 1:
                typeAndEnter(control<QComboBox>("INTERFACEP_SERVER")->lineEdit(), server_);
                step_ = 2;
                return;
            case 2:
                typeAndEnter(control<QLineEdit>("INTERFACEP_PORTNUMBER"), port_);
                step_ = 3;
                return;
            case 3:
                // The whole connection attempt runs inside this press.
                control<QPushButton>("INTERFACEP_TRY")->click();
                step_ = 4;
                return;
            case 4: {
                auto* accept = control<QPushButton>("INTERFACEP_ACCEPT");
                if (!accept->isEnabled()) giveUp("ACCEPT stayed dimmed; status " + statusText());
                say("connected: " + statusText());
                accept->click();
                step_ = 20;
                return;
            }
            case 10:
                // The start-up attempt with the saved settings is over; ACCEPT is usable only
                // when it read the sensor completely.
                if (!control<QPushButton>("INTERFACEP_ACCEPT")->isEnabled())
                    giveUp("not connected at start; status " + statusText());
                say("connected: " + statusText());
                say("server: " + control<QComboBox>("INTERFACEP_SERVER")->currentText() + ":" +
                    control<QLineEdit>("INTERFACEP_PORTNUMBER")->text());
                step_ = 20;
                return;
            case 20:
                say("closing the window");
                steps_.stop();
                control<QWidget>("MAINP")->close();
                return;
            default:
                return;
        }
    }

    QTimer watch_, steps_;
    QElapsedTimer clock_;
    bool firstStart_ = false;
    int step_ = 0;
    QString server_, port_;
};

// Runs in every program the library is loaded into (the demo's shell and simulator too),
// from inside the application's constructor: once events flow, the application is whole and
// only the window program has work.
void startOperator() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                new Operator;  // lives as long as the program
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startOperator)
