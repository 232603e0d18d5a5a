// The recorder page against the simulated sensor: the real panels, the program started on
// a link to the sensor, and the record file read back as the lines it holds.
#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "common/navigation.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "recorder/recorder.h"
#include "support/exchange_fixture.h"
#include "support/wait_until.h"

namespace test {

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
    namespace v = velmora;
    return {v::dataR,   v::dataG,   v::dataB,      v::dataX,   v::dataY,
            v::dataINT, v::dataCOL, v::dataDeltaC, v::dataTemp};
}

class RecorderTest : public BothLinks {
protected:
    void SetUp() override {
        BothLinks::SetUp();
        popups->popups.clear();
        velmora::ShowChildPanelTab(5);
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
        namespace v = velmora;
        v::order = 5;
        v::FillTxBuf(5, 0, 0, 0);
        v::GetDataFrame();
        ASSERT_EQ(v::bytesToRead, 0);
        ASSERT_TRUE(v::AcceptDataAnswer());
        v::GetRxBufData();
        v::CopyDatatoVars();
    }
};

}  // namespace test
