// The window's frame trace: what start-up, a failed GET and a hang-up leave in it.
#include "link/trace.h"

#include <QFile>
#include <QTemporaryDir>

#include "link/exchange.h"
#include "link/request.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace {

using namespace test;

class Trace : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(OpenTrace(file().toLocal8Bit().constData()));
    }
    void TearDown() override {
        CloseTrace();
        SimTest::TearDown();
    }
    QString file() const { return dir.filePath("window.trace"); }
    // The trace's lines without their time stamps.
    QStringList lines() const {
        QFile f(file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList out;
        for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            out << l.section('\t', 1);
        return out;
    }
    QTemporaryDir dir;
};

TEST_F(Trace, StartUpFailedAnswerAndHangUp) {
    startOver(Transport::Tcp);  // connect, switch automatic sending off, identify, GET
    const QString link = QString("tcp 127.0.0.1:%1").arg(sim->tcp->port());
    QStringList l = lines();
    ASSERT_EQ(l.size(), 1 + 1 + 2 + 2 * 33);
    EXPECT_EQ(l[0], "OPEN\t" + link + "\tok");
    EXPECT_TRUE(l[1].startsWith("TX\t" + link + "\t00 55 00 32 00 00")) << l[1].toStdString();
    EXPECT_TRUE(l[2].startsWith("TX\t" + link + "\t00 55 00 07")) << l[2].toStdString();
    EXPECT_TRUE(l[3].startsWith("RX\t" + link + "\t56 45 4C 4D")) << l[3].toStdString();  // "VELM"
    for (int i = 4; i < l.size(); i += 2) {
        EXPECT_TRUE(l[i].startsWith("TX\t")) << i;
        EXPECT_TRUE(l[i + 1].startsWith("RX\t")) << i;
    }

    // A dropped answer is a TIMEOUT line after its request.
    ASSERT_TRUE(sim->fault("drop 5 once"));
    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    ASSERT_NE(bytesToRead, 0);
    l = lines();
    // The time waited: never under the 3 s limit; over it by what a busy machine adds,
    // allowed up to a second.
    const QString prefix = "TIMEOUT\t" + link + "\torder 5: 0 of 36 bytes in ";
    ASSERT_TRUE(l.last().startsWith(prefix) && l.last().endsWith(" ms")) << l.last().toStdString();
    bool number = false;
    const int waited = l.last().mid(prefix.size()).chopped(3).toInt(&number);
    EXPECT_TRUE(number) << l.last().toStdString();
    EXPECT_GE(waited, 3000);
    EXPECT_LE(waited, 4000);

    // The server hangs up instead of answering: the hang-up and the missing answer are said.
    ASSERT_TRUE(sim->fault("close 5 once"));
    GetDataFrame();
    l = lines();
    ASSERT_GE(l.size(), 3);
    EXPECT_TRUE(l[l.size() - 3].startsWith("TX\t")) << l[l.size() - 3].toStdString();
    EXPECT_EQ(l[l.size() - 2], "DISCONNECT\t" + link + "\tthe server closed the connection");
    EXPECT_EQ(l.last(), "DISCONNECT\t" + link + "\tno connection: the answer cannot come");
}

}  // namespace
