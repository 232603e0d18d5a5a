// The files the window saves whole (the service password, the start-up file, a parameter
// file) through a symbolic link: the link stays, its target gets the contents, a new
// target next to a dangling link included. The password stays the owner's alone.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "app/password.h"
#include "params/param_file.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "teach/table_attributes.h"

using namespace velmora;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode) & 07777u
                                                                 : 0u;
}

class SavedFileLinks : public test::StartedWithoutSensor {
protected:
    void SetUp() override {
        StartedWithoutSensor::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
    }
    QTemporaryDir elsewhere;  // where the links lead
    test::ScriptedResponder responder;
};

TEST_F(SavedFileLinks, WindowSavesWriteTheTargetAndKeepTheLink) {
    const struct {
        const char* file;
        std::function<void(const QString& path)> save;
        unsigned mode;  // the target's mode afterwards; 0: whatever the umask gives
    } savers[] = {
        {kServicePasswordFile, [](const QString&) { ASSERT_TRUE(SetServicePassword("qwerty")); },
         0600},
        {"StartupFile.cfg", [](const QString&) { SetStartupArray(); }, 0},
        {"line7.par",
         [this](const QString& path) {
             responder.fileAnswers.push_back({ui::FileNew, path});
             SendParaToFile();
         },
         0},
    };
    for (const auto& s : savers) {
        const QString link = file(s.file);
        const QString target = elsewhere.filePath(QString("real-") + s.file);
        // What the save writes to a plain file, to compare with; the password's salt
        // differs from one save to the next, its length does not.
        s.save(link);
        const QByteArray plain = contents(link);
        ASSERT_FALSE(plain.isEmpty()) << s.file;
        ASSERT_TRUE(QFile::remove(link));

        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(s.file) + (dangling ? ", dangling link" : ", link"));
            if (!dangling) {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old contents\n");
            }
            ASSERT_TRUE(QFile::link(target, link));
            s.save(link);
            EXPECT_TRUE(isLink(link));
            EXPECT_EQ(QFile::symLinkTarget(link), target);
            const QByteArray saved = contents(target);
            if (QString(s.file) == kServicePasswordFile) {
                EXPECT_EQ(saved.size(), plain.size());
                EXPECT_NE(saved, plain);  // a fresh salt: it was written anew
            } else {
                EXPECT_EQ(saved, plain);
            }
            if (s.mode != 0) {
                EXPECT_EQ(modeOf(target), s.mode);
            }
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QString("real-") + s.file});
            QFile::remove(link);
            QFile::remove(target);
        }
    }
}

}  // namespace
