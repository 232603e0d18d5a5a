// Shared by the picture tools: the program started in a throw-away directory against a
// sensor (or velmora-sim) on a loopback TCP port, and pages saved as pictures.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/startup.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "params/variables.h"
#include "ui/toolkit.h"

namespace tools {

// Writes settings that lead to 127.0.0.1:`port` into `dir`, loads the panels and connects
// as the program does at start. True when the sensor answered identification and GET.
inline bool StartAgainstSensor(const QTemporaryDir& dir, const char* port) {
    QFile settings(dir.filePath("ComSettings.cfg"));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write(QByteArray("1\n1\n1\n127.0.0.1\n") + port + "\n");
    settings.close();
    velmora::SetProgramDirectory(dir.path().toLocal8Bit().constData());
    if (velmora::LoadPanels() < 0) return false;
    velmora::InitAll();
    return velmora::comecho == 1;
}

// Asks the sensor for one frame and decodes it into the frame variables; false on a time-out.
inline bool DecodeFrame() {
    using namespace velmora;
    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    if (bytesToRead != 0) return false;
    GetRxBufData();
    CopyDatatoVars();
    return true;
}

// One live frame through the program's frame path: decoded, on the displays and graphs.
inline bool LiveFrame() {
    if (!DecodeFrame()) return false;
    velmora::SetPanelData();
    velmora::ShowGraph();
    velmora::SetPanelGraphData();
    ui::processEvents();
    return true;
}

// `n` live frames one after the other; false at the first time-out.
inline bool LiveFrames(int n) {
    for (int i = 0; i < n; ++i)
        if (!LiveFrame()) return false;
    return true;
}

// The folder the pictures go to, as named on the command line; made when it is missing.
inline QString PictureFolder(const char* arg) {
    const QString out = QString::fromLocal8Bit(arg);
    QDir().mkpath(out);
    return out;
}

// Saves what `w` shows now as `dir`/`name`.png, after the pending drawing.
inline void SaveWidget(QWidget* w, const QString& dir, const QString& name) {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace tools
