// Reading the files the programs read: only regular files of a size their format can have,
// and never a wait on a FIFO or a read without end.
#include "common/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

using namespace velmora;

namespace {

class RegularFile : public ::testing::Test {
protected:
    std::string path(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    std::string write(const char* name, const std::string& bytes) {
        const std::string p = path(name);
        QFile f(QString::fromStdString(p));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(RegularFile, ReadsAWholeFileUpToItsLimitAndNoMore) {
    const struct {
        const char* name;
        std::string bytes;
        int64_t limit;
        bool ok;
        const char* why;
    } cases[] = {
        {"empty", "", 10, true, ""},
        {"exact", "0123456789", 10, true, ""},
        {"over", "0123456789A", 10, false, "larger than 10 bytes"},
        {"bytes", std::string("a\0b\r\n", 5), 5, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead r = ReadRegularFile(write(c.name, c.bytes).c_str(), c.limit);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_FALSE(r.missing);
        EXPECT_EQ(r.why, c.why);
        EXPECT_EQ(r.bytes, c.ok ? c.bytes : "");
    }
}

// What is not a regular file is refused at once: a FIFO with no writer (which a blocking
// open waits on for good), a folder, nothing at all; a sparse file far larger than the
// limit is refused from its size, not read.
TEST_F(RegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    QDir(dir.path()).mkdir("folder");
    const std::string sparse = path("sparse");
    {
        QFile f(QString::fromStdString(sparse));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 34));  // 16 GB of holes
    }
    const struct {
        const char* name;
        std::string path;
        bool missing;
        const char* why;
    } cases[] = {
        {"fifo", path("fifo"), false, "not a regular file"},
        {"folder", path("folder"), false, "Is a directory"},
        {"nothing", path("nothing"), true, "No such file or directory"},
        {"sparse", sparse, false, "larger than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead r = ReadRegularFile(c.path.c_str(), 4096);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.why, c.why);
        EXPECT_TRUE(r.bytes.empty());
        std::string why;
        bool missing = false;
        const int fd = OpenRegularFile(c.path.c_str(), why, &missing);
        if (fd >= 0) ::close(fd);
        EXPECT_EQ(fd >= 0, std::string(c.name) == "sparse");  // a regular file opens
    }
}

}  // namespace
