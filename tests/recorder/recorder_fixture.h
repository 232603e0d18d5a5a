// The recorder page against the simulated sensor: the real panels, the program started on
// a link to the sensor, and the record file read back as the lines it holds.
#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "../exchanges/exchange_fixture.h"
#include "common/navigation.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "recorder/recorder.h"

namespace xtest {

// The whole file, and its lines without their CR LF ends. A last line without its end
// shows as the last entry of lines(), so a cut-off line is seen.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QStringList recordLines(const QString& path) {
    QStringList lines = QString::fromLatin1(fileBytes(path)).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

inline const QByteArray kHeader =
    "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";

// A data line: date, time, seven unsigned values, the signed delta C, the temperature.
inline bool wellFormed(const QString& line) {
    static const QRegularExpression re(
        "^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\t(\\d+\\t){7}-?\\d+\\t\\d+$");
    return re.match(line).hasMatch();
}
// The nine values of a data line, in column order.
inline std::vector<long> lineValues(const QString& line) {
    std::vector<long> v;
    const QStringList f = line.split('\t');
    for (int i = 2; i < f.size(); ++i) v.push_back(f[i].toLong());
    return v;
}
// The frame variables in the same order, as the line of the last frame must show them.
inline std::vector<long> frameValues() {
    return {dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataDeltaC, dataTemp};
}

// Handles events until `done` holds or `ms` pass; the result of `done`.
template <class F>
bool waitUntil(F done, int ms) {
    const double end = ui::timer() + ms / 1000.0;
    while (!done()) {
        const double left = end - ui::timer();
        if (left <= 0) return false;
        ui::waitForEvents(left < 0.05 ? left : 0.05);
        ui::processEvents();
    }
    return true;
}

class RecorderTest : public BothLinks {
protected:
    void SetUp() override {
        BothLinks::SetUp();
        popups->popups.clear();
        ShowChildPanelTab(5);
    }
    // Chooses a new record file through the file dialogue.
    QString chooseNewFile(const char* name) {
        const QString path = file(name);
        popups->fileAnswers.push_back({ui::FileNew, path});
        click(RECP_SELECT_FILE);
        return path;
    }
    int count(const char* title, const char* text) const { return popups->count(title, text); }
    // One data frame into the frame variables, taken the way the live loop takes it, without
    // showing it.
    void takeOneFrame() {
        order = 5;
        FillTxBuf(5, 0, 0, 0);
        GetDataFrame();
        ASSERT_EQ(bytesToRead, 0);
        ASSERT_TRUE(AcceptDataAnswer());
        GetRxBufData();
        CopyDatatoVars();
    }
};

}  // namespace xtest
