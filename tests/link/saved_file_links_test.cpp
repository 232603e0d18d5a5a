// A saved file that is a symbolic link: the save writes the link's target and the link
// stays, as editors do, for every file the program replaces whole. The temporary file is
// made beside the target, so the final rename never crosses to another file system.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "display/window_place_file.h"
#include "link/atomic_file.h"
#include "link/recent_servers.h"
#include "link/settings_file.h"

using namespace velmora;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Names of the files created in a folder while it was watched.
class CreationWatch {
public:
    explicit CreationWatch(const QString& dir) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_CREATE);
    }
    ~CreationWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The events are queued by the time the save returned.
    QStringList created() {
        QStringList names;
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0) names << QString::fromLocal8Bit(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return names;
    }

private:
    int fd_ = -1;
};

struct Saver {
    const char* file;
    std::function<bool(const char* path)> save;
};

const Saver kSavers[] = {
    {"ComSettings.cfg",
     [](const char* path) {
         ComSettings s;
         s.protocol = 1;
         std::snprintf(s.server, sizeof s.server, "%s", "10.0.0.7");
         std::snprintf(s.portText, sizeof s.portText, "%s", "52111");
         AtomicFile f = BeginAtomicWrite(path);
         if (f.out) WriteComSettings(f.out, s);
         return CommitAtomicWrite(f, path);
     }},
    {"IPComboBox.cfg",
     [](const char* path) {
         static const char names[2][kServerRecord + 1] = {"10.0.0.7", "sensor-3.line"};
         return WriteRecentServersFile(path, names, 2);
     }},
    {"MainWindow.cfg",
     [](const char* path) {
         return WriteWindowPlace(path, WindowPlace{10, 20, 300, 400, true});
     }},
};

class SavedFileLinks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(elsewhere.isValid());
    }
    QTemporaryDir home;       // the program's folder, where the link is
    QTemporaryDir elsewhere;  // another folder, where a link may point
};

TEST_F(SavedFileLinks, SaveWritesTheTargetAndKeepsTheLink) {
    const struct {
        const char* name;
        bool otherFolder;  // the target lies in another folder
        bool relative;     // the link names its target relative to the link's folder
        bool dangling;     // the target is not there yet
    } layouts[] = {
        {"relative link beside", false, true, false},
        {"dangling link", false, true, true},
        {"absolute link into another folder", true, false, false},
        {"dangling link into another folder", true, false, true},
    };
    for (const Saver& saver : kSavers) {
        // What the save writes to a plain file, to compare the target with.
        const QString plain = home.filePath(QString("plain-") + saver.file);
        ASSERT_TRUE(saver.save(QFile::encodeName(plain).constData())) << saver.file;
        const QByteArray expected = contents(plain);
        ASSERT_FALSE(expected.isEmpty());
        QFile::remove(plain);

        for (const auto& l : layouts) {
            SCOPED_TRACE(std::string(saver.file) + ", " + l.name);
            const QString link = home.filePath(saver.file);
            const QDir targetDir(l.otherFolder ? elsewhere.path() : home.path());
            const QString target = targetDir.filePath(QString("real-") + saver.file);
            if (!l.dangling) {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old contents\n");
            }
            const QString named = l.relative ? QFileInfo(target).fileName() : target;
            ASSERT_EQ(::symlink(QFile::encodeName(named).constData(),
                                QFile::encodeName(link).constData()),
                      0);

            CreationWatch linkFolder(home.path());
            ASSERT_TRUE(linkFolder.ok());
            EXPECT_TRUE(saver.save(QFile::encodeName(link).constData()));

            EXPECT_TRUE(isLink(link));
            EXPECT_EQ(QFile::symLinkTarget(link), target);
            EXPECT_EQ(contents(target), expected);
            // Nothing was made beside the link when the target is elsewhere: the temporary
            // file belongs beside the target, on its file system.
            if (l.otherFolder) {
                EXPECT_EQ(linkFolder.created(), QStringList());
            }
            // And nothing is left behind in either folder.
            EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                      l.otherFolder ? QStringList{saver.file}
                                    : QStringList({saver.file, QString("real-") + saver.file}));
            if (l.otherFolder) {
                EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                          QStringList{QString("real-") + saver.file});
            }
            QFile::remove(link);
            QFile::remove(target);
        }
    }
}

// A chain of links ends at one file: that file is written, every link stays.
TEST_F(SavedFileLinks, ChainOfLinksWritesItsLastTarget) {
    const QString target = elsewhere.filePath("settings");
    const QString middle = elsewhere.filePath("current");
    const QString link = home.filePath("ComSettings.cfg");
    ASSERT_EQ(::symlink("settings", QFile::encodeName(middle).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(middle).constData(), QFile::encodeName(link).constData()),
              0);
    ASSERT_TRUE(kSavers[0].save(QFile::encodeName(link).constData()));
    EXPECT_TRUE(isLink(link));
    EXPECT_TRUE(isLink(middle));
    EXPECT_TRUE(contents(target).contains("10.0.0.7"));
}

}  // namespace
