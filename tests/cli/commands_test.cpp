// velmora-cli commands checked at the simulator's side by its own records (its parameter
// words, its request log): get from the EEPROM, watch as CSV, a send whose read-back
// differs; and every command's --help.
#include <gtest/gtest.h>

#include <QStringList>

#include "cli_fixture.h"
#include "cli_run.h"
#include "support/sim_records.h"

using namespace clitest;

namespace {

constexpr int kWords = 247;

// A parameter file as the program writes it: one word a line, right-aligned in 10
// characters, CR LF.
QByteArray paraFile(const test::SimWords& words) {
    QByteArray bytes;
    for (long v : words) {
        const QByteArray n = QByteArray::number(qlonglong(v));
        bytes += QByteArray(10 - n.size(), ' ') + n + "\r\n";
    }
    return bytes;
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The EEPROM and the RAM part ways: a stuck RAM word holds another value from now on.
TEST_F(Cli, GetFromEepromWritesTheEepromsWordsNotTheRams) {
    ASSERT_TRUE(sim->ok("stuck 0 321"));  // LED 1 in RAM only
    const test::SimWords eeprom = test::simParameterWords(*sim, "eeprom");
    const test::SimWords ram = test::simParameterWords(*sim, "ram");
    ASSERT_EQ(eeprom.size(), size_t(kWords));
    ASSERT_NE(eeprom[0], 321);
    ASSERT_EQ(ram[0], 321);

    CliResult r = runCli(QStringList{"get", "--from", "eeprom", "-o", path("e.ini")} + tcpArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(path("e.ini")), paraFile(eeprom));
    r = runCli(QStringList{"get", "-o", path("r.ini")} + tcpArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(path("r.ini")), paraFile(ram));

    // The EEPROM was read as the sensor wants it: order 8, then the two halves and 31 rows;
    // the RAM without order 8.
    std::vector<int> orders;
    for (const test::SimExchange& e : test::readRequestLog(requestLog()))
        orders.push_back(e.order());
    std::vector<int> read{3, 3};
    read.insert(read.end(), 31, 4);
    std::vector<int> expected{8};
    expected.insert(expected.end(), read.begin(), read.end());
    expected.insert(expected.end(), read.begin(), read.end());
    EXPECT_EQ(orders, expected);
}

// Every line is one data frame the simulator sent, its columns the frame's words.
TEST_F(Cli, WatchAsCsvPrintsTheSimulatorsFrames) {
    const CliResult r = runCli(QStringList{"watch", "--count", "5", "--format", "csv"} + tcpArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList l = lines(r.out);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QString(kHeader).replace('\t', ','));
    const std::vector<test::SimWords> frames =
        test::dataFrames(test::readRequestLog(requestLog()), 0);
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QStringList f = l[i + 1].split(',');
        ASSERT_EQ(f.size(), 11) << l[i + 1].toStdString();
        const test::SimWords& w = frames[size_t(i)];
        // RED GREEN BLUE, X Y INT (s i M), COLOR, delta C (signed), TEMP.
        const long expected[9] = {w[2], w[3], w[4], w[5], w[6], w[7], w[8], int16_t(w[15]), w[12]};
        for (int c = 0; c < 9; ++c) EXPECT_EQ(f[2 + c].toLong(), expected[c]) << "column " << c;
    }
}

// A sensor that does not keep a word: the send goes out whole, the read-back differs in
// that word, and the command ends with 1 naming it.
TEST_F(Cli, SendWhoseReadBackDiffersEndsWithOne) {
    const int hold4 = 30 + 7 * 4 + 6;
    ASSERT_TRUE(sim->ok("stuck " + std::to_string(hold4) + " 9"));
    test::SimWords words = test::simParameterWords(*sim, "ram");
    ASSERT_EQ(words.size(), size_t(kWords));
    words[size_t(hold4)] = 5;
    words[0] = 432;
    writeAll(path("s.ini"), paraFile(words));

    const CliResult r = runCli(QStringList{"send", path("s.ini")} + tcpArgs());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              QString("word %1\trow 4 hold (paraHoldBuf[4])\tsent 5\tread back 9\n").arg(hold4));
    EXPECT_EQ(r.err,
              "velmora-cli: send: 1 of 247 parameters read back from the sensor's RAM "
              "differ from what was sent\n");
    // The request for row 4 carried the file's 5; the sensor kept its 9 and the rest.
    bool rowSent = false;
    for (const test::SimExchange& e : test::readRequestLog(requestLog()))
        if (e.order() == 2 && e.request[2] == 4) rowSent = e.request[3 + 6] == 5;
    EXPECT_TRUE(rowSent);
    test::SimWords expected = words;
    expected[size_t(hold4)] = 9;
    EXPECT_EQ(test::simParameterWords(*sim, "ram"), expected);
}

// --help of the program and of every command: what it does, its options, the link and the
// exit codes, on stdout with exit 0; the sensor is not asked anything.
TEST_F(Cli, HelpOfEveryCommand) {
    CliResult r = runCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: velmora-cli COMMAND [options]\n")) << r.out.toStdString();
    for (const char* c : {"identify", "get", "send", "verify", "watch"})
        EXPECT_TRUE(r.out.contains(QString("\n  %1 ").arg(c))) << c;
    EXPECT_EQ(r.err, "");

    struct Command {
        const char* name;
        const char* usage;
        QStringList options;
    };
    const Command commands[] = {
        {"identify", "Usage: velmora-cli identify [options]\n", {}},
        {"get",
         "Usage: velmora-cli get [options]\n",
         {"--from <ram|eeprom>", "-o, --output <FILE>"}},
        {"send", "Usage: velmora-cli send [options] FILE\n", {"--to <ram|eeprom>"}},
        {"verify", "Usage: velmora-cli verify [options] FILE\n", {"--from <ram|eeprom>"}},
        {"watch",
         "Usage: velmora-cli watch [options]\n",
         {"--count <N>", "--format <tsv|csv>", "--out <FILE>", "--keep-going",
          "--max-failures <N>"}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        r = runCli({c.name, "--help"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.startsWith(c.usage)) << r.out.toStdString();
        for (const QString& o :
             c.options + QStringList{"--tcp", "--serial", "--baud", "--trace", "-h, --help"})
            EXPECT_TRUE(r.out.contains(o)) << o.toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("Exit codes: 0 success")) << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith(".\n"));
    }
    EXPECT_EQ(sim->status("requests"), 0);
}

}  // namespace
