// Reading record files from disk: what is not a regular file is refused without waiting on
// it, a file is read to the length it had when opened and read on later, a file larger than
// the lines allowed is read in part without room taken from its size, and a read can be
// cancelled. Every wait has a deadline.
#include "viewer/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

const std::string H = "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";

std::string line(int i) {  // data line i, its red value i
    char s[96];
    std::snprintf(s, sizeof s,
                  "03-07-2026\t09:%02d:%02d\t%d\t800\t400\t2048\t1365\t800\t2\t17\t31\r\n",
                  i / 60 % 60, i % 60, i);
    return s;
}

void append(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string lines(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += line(i);
    return s;
}

bool waitDone(RecordFile& f) { return f.waitDone(60000); }

class RecordFileRead : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    QTemporaryDir dir;
};

// A FIFO nobody writes to: refused at once, not waited on. Should the open wait after all,
// a writer comes after the deadline so the test ends and says so.
TEST_F(RecordFileRead, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = path("rec.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto result = std::async(std::launch::async, [&] {
        RecordTable t;
        std::string why;
        const bool ok = ReadRecordFile(fifo.c_str(), &t, &why);
        return std::make_pair(ok, why);
    });
    const bool ended = result.wait_for(10s) == std::future_status::ready;
    if (!ended) {  // release the open, then the read, so the thread ends
        const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    }
    ASSERT_TRUE(ended) << "the open waited for a writer";
    const auto [ok, why] = result.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "not a regular file");
}

// A file another program goes on writing: the read ends at the length the file had when it
// was opened; reading on takes what came since, the line cut at the first end whole.
TEST_F(RecordFileRead, ReadStopsAtTheOpenedLengthAndReadsOnLater) {
    const std::string p = path("rec.dat");
    const std::string fourth = line(4);
    append(p, H + lines(1, 4) + fourth.substr(0, 20));
    RecordFile f;
    std::string why;
    ASSERT_TRUE(f.open(p.c_str(), &why)) << why;
    append(p, fourth.substr(20) + lines(5, 9));  // written after the opening

    RecordTable t;
    f.start(t);
    ASSERT_TRUE(waitDone(f));
    EXPECT_TRUE(f.whole());
    t.append(std::move(f.part()));
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.lines, 5u) << "the header, three lines, the cut one";
    EXPECT_EQ(t.skipped, 1u) << "the cut line, as it stood";
    EXPECT_EQ(t.firstSkipped, 5u);

    f.start(t);  // RELOAD
    ASSERT_TRUE(waitDone(f));
    EXPECT_TRUE(f.whole());
    t.append(std::move(f.part()));
    ASSERT_EQ(t.size(), 8u);
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t.r[i], i + 1) << i;
        EXPECT_EQ(t.line[i], i + 2) << i;
    }
    EXPECT_EQ(t.lines, 9u);
    EXPECT_EQ(t.skipped, 0u) << "the cut line was whole by then";
    EXPECT_EQ(t.firstSkipped, 0u);
}

// A sparse file of 200 GB behind a few lines: no room is taken from its size. With a limit
// of lines it is read in part and says so, the lines before the limit read.
TEST_F(RecordFileRead, AHugeSparseFileIsReadInPartWithoutRoomFromItsSize) {
    const std::string p = path("huge.dat");
    append(p, H + lines(1, 11));
    ASSERT_EQ(::truncate(p.c_str(), 200LL << 30), 0);
    RecordTable t;
    std::string why;
    bool whole = true;
    ASSERT_TRUE(ReadRecordFile(p.c_str(), &t, &why, 1000, &whole)) << why;
    EXPECT_FALSE(whole);
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t.r[9], 10u);
    EXPECT_LT(t.r.capacity(), 1000u) << "room taken from the file's size";

    // A limit inside the lines: exactly that many, the rest read on by the next start.
    RecordFile f;
    ASSERT_TRUE(f.open(p.c_str(), &why)) << why;
    RecordTable some;
    f.start(some, 4);
    ASSERT_TRUE(waitDone(f));
    EXPECT_TRUE(f.limited());
    some.append(std::move(f.part()));
    ASSERT_EQ(some.size(), 4u);
    EXPECT_EQ(some.r[3], 4u);
    f.start(some, 7);
    ASSERT_TRUE(waitDone(f));
    some.append(std::move(f.part()));
    ASSERT_EQ(some.size(), 7u);
    EXPECT_EQ(some.r[4], 5u) << "no line lost between the two";
    EXPECT_EQ(some.line[6], 8u);
    EXPECT_EQ(some.skipped, 0u);
}

// The same file with no limit but the machine's memory: reading goes on in the background
// until CANCEL, which keeps what was read.
TEST_F(RecordFileRead, CancelEndsAReadInTheBackgroundAndKeepsWhatWasRead) {
    const std::string p = path("huge.dat");
    append(p, H + lines(1, 11));
    ASSERT_EQ(::truncate(p.c_str(), 200LL << 30), 0);
    RecordFile f;
    std::string why;
    ASSERT_TRUE(f.open(p.c_str(), &why)) << why;
    EXPECT_EQ(f.end(), 200ULL << 30);
    RecordTable t;
    f.start(t);
    ASSERT_TRUE(f.waitForPosition(1u << 20, 60000));
    EXPECT_FALSE(f.done()) << "200 GB read in no time?";
    f.cancel();
    ASSERT_TRUE(waitDone(f));
    EXPECT_TRUE(f.cancelled());
    EXPECT_FALSE(f.whole());
    EXPECT_LT(f.position(), f.end());
    t.append(std::move(f.part()));
    EXPECT_EQ(t.size(), 10u);
}

}  // namespace
