// The program recording as an operator would start it, in a process of its own so that a
// test can kill it mid-recording: the real panels and routines, connected to the simulator
// program over TCP, recording frames back to back into DIR/rec.dat until it is killed.
//
//   recording_child DIR PORT
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "app/startup.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// Says yes to every question and names DIR/rec.dat as a new file.
class Operator : public ui::Responder {
public:
    explicit Operator(QString path) : path_(std::move(path)) {}
    void message(const QString&, const QString&) override {}
    bool confirm(const QString&, const QString&) override { return true; }
    ui::FileSelectResult fileSelect(const QString&, const QString&, const QString&, const QString&,
                                    QString* path) override {
        *path = path_;
        return ui::FileNew;
    }
    ui::FileSelectResult fileOpen(const QString&, const QString&, const QString&, const QString&,
                                  QString*) override {
        return ui::FileNone;
    }

private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QFile settings(dir + "/ComSettings.cfg");
    if (!settings.open(QIODevice::WriteOnly)) return 3;
    settings.write(QByteArray("1\n1\n1\n127.0.0.1\n") + argv[2] + "\n");
    settings.close();

    SetProgramDirectory(argv[1]);
    if (LoadPanels() < 0) return 4;
    Operator op(dir + "/rec.dat");
    ui::setResponder(&op);
    ui::setDocumentsFolder(dir);  // the file dialogs start here, not in the real home
    InitAll();
    if (comecho != 1) return 5;

    SelRecFile();
    ui::setValue(RECP_MODE, kRecTimedCount);
    ui::setValue(RECP_INTERVAL,
                 0);  // frames back to back: a line is being written most of the time
    ui::setValue(RECP_COUNT, 65535);
    std::puts("recording");
    std::fflush(stdout);
    static_cast<QAbstractButton*>(ui::controlWidget(RECP_START))->click();
    return 0;
}
