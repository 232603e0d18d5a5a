// The real panels after a start-up without a sensor, FILE as the transfer target, and a
// pop-up responder that also keeps where each file dialog opened and with which filter.
#pragma once

#include <QDir>
#include <QFile>
#include <array>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "params/block.h"
#include "params/param_file_format.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/parameter_entries.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace pftest {

using Words = test::ParameterWords;
static_assert(std::tuple_size_v<Words> == velmora::kParaFileWords);

struct Dialog {
    QString kind, startDir, proposal, filter, title;  // kind: "file" (a save) or "open"
};

class DialogRecorder : public test::ScriptedResponder {
public:
    std::vector<Dialog> dialogs;
    ui::FileSelectResult fileSelect(const QString& startDir, const QString& defaultName,
                                    const QString& filter, const QString& title,
                                    QString* path) override {
        dialogs.push_back({"file", startDir, defaultName, filter, title});
        return ScriptedResponder::fileSelect(startDir, defaultName, filter, title, path);
    }
    ui::FileSelectResult fileOpen(const QString& startDir, const QString& defaultName,
                                  const QString& filter, const QString& title,
                                  QString* path) override {
        dialogs.push_back({"open", startDir, defaultName, filter, title});
        return ScriptedResponder::fileOpen(startDir, defaultName, filter, title, path);
    }
};

// A parameter file byte by byte: each word right-aligned in ten characters, CR LF.
inline QByteArray fileOf(const Words& w) {
    QByteArray bytes;
    for (uint16_t v : w) bytes += QByteArray::number(v).rightJustified(10, ' ') + "\r\n";
    return bytes;
}

inline QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class ParamFileTest : public test::StartedWithoutSensor {
protected:
    void SetUp() override {
        StartedWithoutSensor::SetUp();
        popups = std::make_unique<DialogRecorder>();
        test::click(MAINP_FILE);
        ASSERT_EQ(velmora::target, velmora::DATFILE);
    }
    void TearDown() override {
        popups.reset();
        PanelsTest::TearDown();
    }
    // SEND and GET with the operator choosing `path` in the file dialog.
    void sendTo(const QString& path) {
        popups->fileAnswers.push_back({QFile::exists(path) ? ui::FileExisting : ui::FileNew, path});
        test::click(MAINP_SEND);
    }
    void getFrom(const QString& path) {
        popups->fileAnswers.push_back({QFile::exists(path) ? ui::FileExisting : ui::FileNew, path});
        test::click(MAINP_GET);
    }
    // The program's warnings, in order.
    std::vector<test::Popup> attentions() const {
        std::vector<test::Popup> v;
        for (const test::Popup& p : popups->popups)
            if (p.kind == "message" && p.title == "ATTENTION!") v.push_back(p);
        return v;
    }
    static QStringList triggerItems() {
        QStringList items;
        for (int i = 0; i < ui::itemCount(PARAP1_TRIGGER); ++i)
            items << ui::itemLabel(PARAP1_TRIGGER, i);
        return items;
    }
    // What the folder holds besides the folder memory of the file dialogs, which the
    // program keeps here (its own folder) whenever a file is chosen.
    QStringList entries() const {
        QStringList names = QDir(dir()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll("FileDialogFolder.cfg");
        return names;
    }

    std::unique_ptr<DialogRecorder> popups;
};

}  // namespace pftest
