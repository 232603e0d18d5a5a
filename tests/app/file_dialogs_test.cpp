// The file dialogs of the window: a file to load is asked with an open dialog, a file to
// write with a save dialog, and both start in the user's documents folder ("Velmora" in it,
// made when first needed), then in the folder of the file chosen last.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/startup.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"
#include "viewer/viewer_window.h"

namespace test {
namespace {

// The user's home in a temporary folder, so the documents folder is <home>/Documents and no
// test writes into the real home.
class FileDialogs : public StartedWithoutSensor {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toLocal8Bit());
        ui::setDocumentsFolder({});  // the platform's, in the home set here
        StartedWithoutSensor::SetUp();
    }
    void TearDown() override {
        StartedWithoutSensor::TearDown();
        qputenv("HOME", oldHome_);
        if (oldConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    QString documents() const { return home_.filePath("Documents/Velmora"); }
    QString homeFile(const QString& name) const { return home_.filePath(name); }
    // The last file dialog asked for.
    Popup lastDialog() const {
        for (auto it = popups.popups.rbegin(); it != popups.popups.rend(); ++it)
            if (it->kind == "file" || it->kind == "open") return *it;
        return {"none", {}, {}, {}};
    }
    ScriptedResponder popups;

private:
    QTemporaryDir home_;
    QByteArray oldHome_, oldConfig_;
};

struct Action {
    const char* name;
    const char* kind;  // "open" for a file to load, "file" for one to write
    std::function<void()> run;
};

// The FILE target is a toggle: pressed once it is chosen, pressed again no longer.
void toFile(int order) {
    if (ui::intValue(MAINP_FILE) == 0) click(MAINP_FILE);
    click(order);
}

void pressViewerOpen() {
    velmora::RecordViewer viewer;
    auto* open = viewer.findChild<QPushButton*>("VIEWER_OPEN");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
}

const Action kActions[] = {
    {"GET from FILE", "open", [] { toFile(MAINP_GET); }},
    {"SEND to FILE", "file", [] { toFile(MAINP_SEND); }},
    {"table attributes LOAD", "open", [] { click(TAP_LOAD); }},
    {"table attributes SAVE", "file", [] { click(TAP_SAVE); }},
    {"record file SELECT FILE", "file", [] { click(RECP_SELECT_FILE); }},
    {"viewer OPEN FILE", "open", pressViewerOpen},
};

TEST_F(FileDialogs, LoadsAskAnOpenDialogSavesASaveDialogBothInTheDocumentsFolder) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        popups.popups.clear();
        a.run();  // answered Cancel
        const Popup d = lastDialog();
        EXPECT_EQ(d.kind.toStdString(), a.kind);
        EXPECT_EQ(QDir(d.startDir).absolutePath().toStdString(), documents().toStdString());
        EXPECT_TRUE(QFileInfo(documents()).isDir());
    }
}

TEST_F(FileDialogs, EveryDialogStartsWhereTheLastChosenFileLies) {
    ASSERT_TRUE(QDir().mkpath(homeFile("runs")));
    const QString para = homeFile("runs/line3.ini");
    QFile f(para);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n");  // not a usable parameter file: nothing is loaded, the folder counts
    f.close();
    popups.fileAnswers.push_back({ui::FileExisting, para});
    toFile(MAINP_GET);
    ASSERT_EQ(lastDialog().kind.toStdString(), "open");
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        a.run();
        EXPECT_EQ(QDir(lastDialog().startDir).absolutePath().toStdString(),
                  homeFile("runs").toStdString());
    }
}

// The folder of the file chosen last is the next run's start as well (kept beside the other
// settings); a folder gone since, or a kept line that names no folder, gives the documents
// folder again.
TEST_F(FileDialogs, TheNextRunStartsWhereTheLastChosenFileLies) {
    ASSERT_TRUE(QDir().mkpath(homeFile("runs")));
    popups.fileAnswers.push_back({ui::FileNew, homeFile("runs/line3.ini")});
    toFile(MAINP_SEND);
    QFile kept(file("FileDialogFolder.cfg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), homeFile("runs").toStdString() + "\n");
    kept.close();

    const auto nextRunStart = [&] {
        ui::setDocumentsFolder({});  // a new process knows nothing but what was kept
        velmora::InitAll();
        popups.popups.clear();
        click(TAP_LOAD);
        return QDir(lastDialog().startDir).absolutePath().toStdString();
    };
    EXPECT_EQ(nextRunStart(), homeFile("runs").toStdString());
    ASSERT_TRUE(QDir(homeFile("runs")).removeRecursively());
    EXPECT_EQ(nextRunStart(), documents().toStdString());
    writeFile("FileDialogFolder.cfg", "runs\n");  // not absolute: no folder of ours
    EXPECT_EQ(nextRunStart(), documents().toStdString());
}

}  // namespace
}  // namespace test
