// Triggered recording: the sensor sends frames on its own and every whole frame becomes a
// line. Against the simulator program's automatic sending over both links, and against
// frames put on the line piece by piece to show how they are cut apart.
#include <QTimer>
#include <algorithm>
#include <functional>
#include <tuple>

#include "data_frames.h"
#include "protocol/data_frame.h"
#include "recorder_fixture.h"
#include "support/sim_process.h"

using namespace velmora;

namespace test {
namespace {

// Runs `step` every few milliseconds while the program's loop runs, until it returns true.
class Ticker {
public:
    explicit Ticker(std::function<bool()> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (step_()) timer_.stop();
        });
        timer_.start(5);
    }

private:
    std::function<bool()> step_;
    QTimer timer_;
};

// Frames that arrive together, split across reads, damaged or behind stray bytes: each
// whole frame is recorded once, in order; none is put together from two.
TEST_P(RecorderTest, FramesAreCutApartWhateverPiecesTheyArriveIn) {
    const QString path = chooseNewFile("trig.dat");
    pick(RECP_MODE, kRecTriggered);
    Bytes f3 = dataFrame(3), damaged = dataFrame(5);
    damaged[1] = 0x55;
    const std::vector<Bytes> pieces = {
        cat({dataFrame(1), dataFrame(2), Bytes(f3.begin(), f3.begin() + 17)}),
        cat({Bytes(f3.begin() + 17, f3.end()), dataFrame(4), damaged, dataFrame(6)}),
        cat({Bytes{0x42}, dataFrame(7), dataFrame(8)}),
    };
    const int framesAfter[] = {2, 5, 7};  // whole frames recorded once each piece is in
    vsim::Link& link = transport == Transport::Tcp ? static_cast<vsim::Link&>(*sim->tcp)
                                                   : static_cast<vsim::Link&>(*sim->pty);
    bool autoOn = false;
    log().clear();
    log().onRequest = [&](const Request& r) {
        autoOn = autoOn || (wordOf(r, 1) == 50 && wordOf(r, 2) == 1);
    };
    size_t sent = 0;
    const double deadline = ui::timer() + 20;
    Ticker feed([&] {
        if (ui::timer() > deadline) {
            click(RECP_TRIG_STOP);
            return true;
        }
        if (!autoOn) return false;
        if (sent > 0 && ui::value(RECP_FRAMES) < framesAfter[sent - 1]) return false;
        if (sent == pieces.size()) {
            click(RECP_TRIG_STOP);
            return true;
        }
        link.inject(pieces[sent++]);
        return false;
    });
    click(RECP_TRIG_START);

    std::vector<long> reds;
    const QStringList lines = recordLines(path);
    for (int i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(wellFormed(lines[i])) << lines[i].toStdString();
        reds.push_back(lineValues(lines[i])[0]);
    }
    EXPECT_EQ(reds, (std::vector<long>{1, 2, 3, 4, 6, 7, 8}));
    EXPECT_TRUE(frameReceived);  // a manual line may hold the last of them
    EXPECT_EQ(lineValues(lines.last()), (std::vector<long>{8, 0, 0, 0, 0, 0, 0, -1, 30}));
    EXPECT_EQ(ui::value(RECP_FRAMES), 7.0);
    // Auto-send on at the start, off at the end, nothing in between; no echo was awaited.
    ASSERT_EQ(log().orders(), (std::vector<int>{50, 50}));
    EXPECT_EQ(wordOf(log().requests()[0], 2), 1);
    EXPECT_EQ(wordOf(log().requests()[1], 2), 0);
    // The damaged frame and the stray byte are left out, and the end says so.
    EXPECT_EQ(count("INFO!",
                    "File has been saved!\n\nFRAMES REJECTED: 2 (damaged frames from the sensor, "
                    "not in the file)."),
              1);
    const QString warn42 = " Make sure, that the file is not opened by any other program." +
                           QString(42, ' ') + "\n Otherwise it can not be saved.";
    EXPECT_EQ(count("ATTENTION!", warn42.toUtf8().constData()), 1);
    EXPECT_EQ(ui::buttonColor(RECP_TRIG_START), 0xE0E0E0);
    EXPECT_FALSE(ui::isDimmed(MAINP_GO));
}

// A triggered recording that stores no frame does not claim a saved file: it says that
// nothing was recorded, whether nothing came or only bytes that make no frame. Its frame
// count starts again at 0.
TEST_P(RecorderTest, TriggeredRecordingWithoutFramesSaysNothingWasRecorded) {
    const QString path = chooseNewFile("none.dat");
    pick(RECP_MODE, kRecTriggered);
    vsim::Link& link = transport == Transport::Tcp ? static_cast<vsim::Link&>(*sim->tcp)
                                                   : static_cast<vsim::Link&>(*sim->pty);
    for (const Bytes& sent : {Bytes{}, Bytes(40, 0x42)}) {
        SCOPED_TRACE(sent.size());
        ui::setValue(RECP_FRAMES, 7.0);  // what an earlier recording left
        popups->popups.clear();
        bool autoOn = false;
        log().clear();
        log().onRequest = [&](const Request& r) {
            autoOn = autoOn || (wordOf(r, 1) == 50 && wordOf(r, 2) == 1);
        };
        bool injected = false;
        const double deadline = ui::timer() + 20;
        Ticker feed([&] {
            if (ui::timer() > deadline || injected) {
                click(RECP_TRIG_STOP);
                return true;
            }
            if (!autoOn) return false;
            EXPECT_EQ(ui::value(RECP_FRAMES), 0.0);
            if (!sent.empty()) link.inject(sent);
            injected = true;
            return false;
        });
        click(RECP_TRIG_START);

        EXPECT_TRUE(injected);
        EXPECT_EQ(count("INFO!", "File has been saved!"), 0);
        EXPECT_EQ(ui::value(RECP_FRAMES), 0.0);
        EXPECT_FALSE(QFile::exists(path));  // not even a header
        EXPECT_FALSE(frameReceived);
        int nothing = 0;
        for (const auto& p : popups->popups)
            if (p.title == "ATTENTION!" && p.text.startsWith("Nothing was recorded: ")) ++nothing;
        EXPECT_EQ(nothing, 1);
        if (sent.empty()) {
            EXPECT_EQ(count("ATTENTION!", "Nothing was recorded: no frame came from the sensor."),
                      1);
        }
    }
}

TEST_P(RecorderTest, DeclinedTriggeredRecordingSendsNothing) {
    pick(RECP_MODE, kRecTriggered);
    popups->confirmAnswers.push_back(false);
    log().clear();
    click(RECP_TRIG_START);
    ui::processEvents();
    EXPECT_TRUE(log().orders().empty());
    EXPECT_EQ(ui::buttonColor(RECP_TRIG_START), 0xE0E0E0);
}

// STOP pressed while a recording is still starting is not lost: the recording ends as soon
// as it has started, with nothing recorded; a triggered one tells the sensor to stop sending.
TEST_P(RecorderTest, StopPressedAsARecordingStartsEndsIt) {
    struct Start {
        const char* name;
        int mode, start, stop;
        std::vector<int> orders;  // what reaches the sensor
    };
    const Start starts[] = {
        {"counted", kRecTimedCount, RECP_START, RECP_STOP, {}},
        {"endless", kRecTimedEndless, RECP_START, RECP_STOP, {}},
        {"triggered", kRecTriggered, RECP_TRIG_START, RECP_TRIG_STOP, {50, 50}}};
    const QString path = chooseNewFile("early.dat");
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        pick(RECP_MODE, s.mode);
        test::typeNumber(RECP_INTERVAL, 0);
        log().clear();
        popups->popups.clear();
        // The press comes with the first events the program looks at once START is in.
        bool backstop = false;
        QTimer::singleShot(0, [&] { click(s.stop); });
        QTimer late;
        late.setSingleShot(true);
        QObject::connect(&late, &QTimer::timeout, [&] {
            backstop = true;  // the first press was lost; end the recording all the same
            click(s.stop);
        });
        late.start(5000);
        click(s.start);
        late.stop();
        EXPECT_FALSE(backstop) << "the STOP pressed as the recording started was lost";
        waitUntil([&] { return log().orders().size() >= s.orders.size(); }, 3000);
        ui::processEvents();
        EXPECT_EQ(log().orders(), s.orders);
        if (!s.orders.empty()) {
            EXPECT_EQ(wordOf(log().requests().back(), 2), 0);  // sending off
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The simulator program sends frames by itself, faster than one at a time is looked at.
// What the sensor puts into word 1 of those frames is its own affair: 5 as in the answer
// to a data request, or 50, the order that started the sending.
class TriggeredRecording : public test::PanelsTest {
protected:
    void TearDown() override {
        CloseSerialPort();
        CloseTcpConversation();
        comDevice[0] = '\0';
        test::PanelsTest::TearDown();
    }
    // The simulator program sending frames by itself at 115200 baud, over TCP or its
    // pseudo-terminal (where a frame takes 3.1 ms of line time), logging each to `frameLog`;
    // `more` are further options.
    static std::vector<std::string> simOptions(bool tcp, const QString& frameLog,
                                               std::vector<std::string> more) {
        std::vector<std::string> o = {
            tcp ? "--tcp" : "--pty", tcp ? "0" : "--pace", "--baud",      "4",
            "--auto-rate",           tcp ? "1000" : "250", "--frame-log", frameLog.toStdString()};
        o.insert(o.end(), more.begin(), more.end());
        return o;
    }
    // Starts the program on the simulator's link and chooses a new record file and the
    // triggered mode, as the operator does; the record file.
    QString startTriggered(const test::SimProcess& sim, bool tcp) {
        comDevice[0] = '\0';
        if (tcp) {
            writeFile("ComSettings.cfg",
                      "1\n1\n4\n127.0.0.1\n" + QByteArray::number(sim.tcpPort()) + "\n");
        } else {
            writeFile("ComSettings.cfg", "0\n1\n4\n\n\n");
            std::snprintf(comDevice, sizeof comDevice, "%s", sim.ptyPath().c_str());
        }
        InitAll();
        EXPECT_EQ(comecho, 1);
        const QString path = file("trig.dat");
        popups.fileAnswers.push_back({ui::FileNew, path});
        test::click(RECP_SELECT_FILE);
        test::chooseValue(RECP_MODE, kRecTriggered);
        return path;
    }

    test::ScriptedResponder popups;
};

class TriggeredAgainstSimulator : public TriggeredRecording,
                                  public ::testing::WithParamInterface<std::tuple<Transport, int>> {
};

// Parses a line of the simulator's frame log: the 18 words of one frame.
std::vector<long> loggedFrame(const QString& line) {
    std::vector<long> w;
    for (const QString& s : line.split(' ', Qt::SkipEmptyParts)) w.push_back(s.toLong());
    return w;
}

// What a record line shows of a logged frame: red, green, blue, X, Y, INT, the colour
// number, the signed delta C and the temperature, at their word positions in the frame.
std::vector<long> recordedValues(const std::vector<long>& w) {
    return {w[2], w[3], w[4], w[5], w[6], w[7], w[8], long(int16_t(w[15])), w[12]};
}

TEST_P(TriggeredAgainstSimulator, EveryFrameSentIsRecordedOnce) {
    const bool tcp = std::get<0>(GetParam()) == Transport::Tcp;
    const int word1 = std::get<1>(GetParam());
    const QString frameLog = file("sent.log");
    test::SimProcess sim(
        simOptions(tcp, frameLog, {"-c", "temp 52", "-c", "auto-word1 " + std::to_string(word1)}));
    ASSERT_TRUE(sim.ready());
    const QString path = startTriggered(sim, tcp);
    ASSERT_EQ(comecho, 1);

    // After a few hundred frames the simulator falls silent; once the program has recorded
    // as many as it sent, STOP.
    long long sent = -1;
    const double deadline = ui::timer() + 60;
    Ticker stopper([&] {
        if (ui::timer() > deadline) {
            test::click(RECP_TRIG_STOP);
            return true;
        }
        if (sent < 0 && ui::value(RECP_FRAMES) >= 300) {
            EXPECT_TRUE(sim.ok("silent on"));
            sent = sim.status("autoframes");
        }
        if (sent >= 0 && ui::value(RECP_FRAMES) >= double(sent)) {
            test::click(RECP_TRIG_STOP);
            return true;
        }
        return false;
    });
    test::click(RECP_TRIG_START);
    EXPECT_TRUE(sim.waitForStatus("auto", 0, 5000));

    ASSERT_GE(sent, 300);
    QFile logged(frameLog);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QStringList frames =
        QString::fromLatin1(logged.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList lines = recordLines(path);
    ASSERT_EQ(frames.size(), sent);
    ASSERT_EQ(lines.size(), sent + 1);  // and the header
    for (int i = 0; i < frames.size(); ++i) {
        const std::vector<long> w = loggedFrame(frames[i]);
        ASSERT_EQ(w.size(), 18u);
        ASSERT_EQ(w[1], word1) << "frame " << i;
        ASSERT_TRUE(wellFormed(lines[i + 1])) << lines[i + 1].toStdString();
        ASSERT_EQ(lineValues(lines[i + 1]), recordedValues(w)) << "frame " << i;
    }
    EXPECT_EQ(ui::value(RECP_FRAMES), double(sent));
    EXPECT_EQ(popups.count("INFO!", "File has been saved!"), 1);
}

// Some of the sensor's own frames come with a damaged answer word, now and then two in a
// row. Each is left out, and every whole frame around it is recorded once, in order: the
// record file holds exactly the frames of the simulator's log that start with 0x00AA.
class TriggeredWithDamagedFrames : public TriggeredRecording,
                                   public ::testing::WithParamInterface<Transport> {};

TEST_P(TriggeredWithDamagedFrames, OnlyWholeFramesAreRecordedInOrder) {
    const bool tcp = GetParam() == Transport::Tcp;
    const QString frameLog = file("sent.log");
    // Every 5th frame starts 00 00, every 7th FF AA. A fixed red target keeps every word of
    // a frame far from 0x00AA, so no damaged frame carries a false answer word inside it.
    test::SimProcess sim(simOptions(tcp, frameLog,
                                    {"-c", "colour 820 160 130", "-c", "noise 40", "--fault",
                                     "corrupt 50 1 0 every 5", "--fault", "corrupt 50 0 every 7"}));
    ASSERT_TRUE(sim.ready());
    const QString path = startTriggered(sim, tcp);
    ASSERT_EQ(comecho, 1);

    // The whole frames of the log, once the simulator has fallen silent.
    auto wholeFrames = [&] {
        std::vector<std::vector<long>> whole;
        int damaged = 0;
        QFile logged(frameLog);
        if (!logged.open(QIODevice::ReadOnly)) return std::make_pair(whole, -1);
        for (const QString& f :
             QString::fromLatin1(logged.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const std::vector<long> w = loggedFrame(f);
            if (w.size() == 18 && w[0] == 0x00AA)
                whole.push_back(w);
            else
                ++damaged;
        }
        return std::make_pair(whole, damaged);
    };
    std::vector<std::vector<long>> whole;
    int damaged = -1;
    bool silent = false;
    const double deadline = ui::timer() + 60;
    Ticker stopper([&] {
        if (ui::timer() > deadline) {
            test::click(RECP_TRIG_STOP);
            return true;
        }
        if (!silent && ui::value(RECP_FRAMES) >= 300) {
            EXPECT_TRUE(sim.ok("silent on"));
            silent = true;
            std::tie(whole, damaged) = wholeFrames();
        }
        if (silent && ui::value(RECP_FRAMES) >= double(whole.size())) {
            test::click(RECP_TRIG_STOP);
            return true;
        }
        return false;
    });
    test::click(RECP_TRIG_START);
    EXPECT_TRUE(sim.waitForStatus("auto", 0, 5000));

    ASSERT_TRUE(silent);
    ASSERT_GE(damaged, 300 / 5);
    EXPECT_EQ(sim.status("autoframes"), (long long)(whole.size()) + damaged);
    const QStringList lines = recordLines(path);
    ASSERT_EQ(lines.size(), (long long)(whole.size()) + 1);  // and the header
    for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_TRUE(wellFormed(lines[int(i) + 1])) << lines[int(i) + 1].toStdString();
        ASSERT_EQ(lineValues(lines[int(i) + 1]), recordedValues(whole[i])) << "whole frame " << i;
    }
    EXPECT_EQ(ui::value(RECP_FRAMES), double(whole.size()));
    const QString saved = QString(
                              "File has been saved!\n\nFRAMES REJECTED: %1 (damaged frames "
                              "from the sensor, not in the file).")
                              .arg(damaged);
    EXPECT_EQ(popups.count("INFO!", saved.toUtf8().constData()), 1);
}

// Now and then a byte of one of the sensor's own frames is lost on the line, or one is
// added, at various places, while the temperature word holds 0x00AA in every frame. No line
// holds a frame the simulator did not send whole, and each damage costs at most the damaged
// frame and one neighbour: at the sensor's pace of 10 frames a second (pauses between
// frames) and as fast as the line takes them.
class TriggeredWithLostBytes : public TriggeredRecording,
                               public ::testing::WithParamInterface<std::tuple<Transport, int>> {};

TEST_P(TriggeredWithLostBytes, NoLineHoldsAFrameTheSensorDidNotSend) {
    const bool tcp = std::get<0>(GetParam()) == Transport::Tcp;
    const int rate = std::get<1>(GetParam());
    const QString frameLog = file("sent.log");
    // Each rule damages every K-th automatic frame; no two of them hit the same frame.
    struct Rule {
        int lose;    // the byte lost, or -1
        int insert;  // where a byte goes in, or -1
        int value;   // the byte put in
        int every;
    };
    const Rule rules[] = {
        {1, -1, 0, 29}, {24, -1, 0, 31}, {-1, 0, 0, 37}, {-1, 30, 170, 41}, {35, -1, 0, 43}};
    std::vector<std::string> options = {"-c", "temp 170"};
    for (const Rule& r : rules) {
        options.push_back("--fault");
        options.push_back((r.lose >= 0 ? "lose 50 " + std::to_string(r.lose)
                                       : "insert 50 " + std::to_string(r.insert) + " " +
                                             std::to_string(r.value)) +
                          " every " + std::to_string(r.every));
    }
    std::vector<std::string> o = simOptions(tcp, frameLog, options);
    if (rate > 0) *(std::find(o.begin(), o.end(), "--auto-rate") + 1) = std::to_string(rate);
    test::SimProcess sim(o);
    ASSERT_TRUE(sim.ready());
    const QString path = startTriggered(sim, tcp);
    ASSERT_EQ(comecho, 1);

    // Once enough frames are in, the simulator falls silent; once nothing more has come
    // for a while, STOP.
    const double want = rate == 0 ? 300 : 90;
    bool silent = false;
    double lastCount = -1, lastChange = ui::timer();
    const double deadline = ui::timer() + 90;
    Ticker stopper([&] {
        const double n = ui::value(RECP_FRAMES);
        if (n != lastCount) lastCount = n, lastChange = ui::timer();
        if (!silent && n >= want) {
            EXPECT_TRUE(sim.ok("silent on"));
            silent = true;
        }
        if ((silent && ui::timer() - lastChange > 1.5) || ui::timer() > deadline) {
            test::click(RECP_TRIG_STOP);
            return true;
        }
        return false;
    });
    test::click(RECP_TRIG_START);
    EXPECT_TRUE(sim.waitForStatus("auto", 0, 5000));
    ASSERT_TRUE(silent);

    // The log holds each frame as it left, a byte short or long where a rule hit it.
    QFile logged(frameLog);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QStringList frames =
        QString::fromLatin1(logged.readAll()).split('\n', Qt::SkipEmptyParts);
    auto ruleOf = [&](int i) -> const Rule* {  // frame i of the log, counted from 0
        for (const Rule& r : rules)
            if ((i + 1) % r.every == 0) return &r;
        return nullptr;
    };
    // What the sensor measured for frame i, as far as its bytes as sent tell it: a byte
    // put in can be taken out again, and a lost byte of the spare words was a 0.
    auto measured = [&](int i) -> std::vector<long> {
        const std::vector<long> w = loggedFrame(frames[i]);
        const Rule* r = ruleOf(i);
        if (!r) return w;
        std::vector<uint8_t> b;
        for (long x : w) b.push_back(uint8_t(x >> 8)), b.push_back(uint8_t(x));
        // The log leaves out an odd last byte, here always one of the spare words' 0s.
        if (r->insert >= 0) {
            b.erase(b.begin() + r->insert);
        } else if (r->lose >= 2 * frame::data::kSpare1) {
            b.resize(frame::kBytes - 1, 0);
            b.insert(b.begin() + r->lose, 0);
        } else {
            return {};
        }
        b.resize(frame::kBytes, 0);
        std::vector<long> words;
        for (int k = 0; k < frame::kWords; ++k) words.push_back(frame::getWord(b.data(), k));
        return words;
    };
    int damages = 0;
    for (int i = 0; i < frames.size(); ++i) damages += ruleOf(i) != nullptr;
    ASSERT_GE(damages, 5);

    // Each line is the next frame the sensor measured, or one a little further on.
    const QStringList lines = recordLines(path);
    int next = 0, lostWhole = 0;
    for (int l = 1; l < lines.size(); ++l) {
        ASSERT_TRUE(wellFormed(lines[l])) << lines[l].toStdString();
        const std::vector<long> values = lineValues(lines[l]);
        int i = next;
        while (i < frames.size()) {
            const std::vector<long> w = measured(i);
            if (w.size() == 18 && recordedValues(w) == values) break;
            ++i;
        }
        ASSERT_LT(i, frames.size())
            << "line " << l << " is no frame the sensor measured: " << lines[l].toStdString();
        for (int j = next; j < i; ++j) {
            if (ruleOf(j)) continue;
            ++lostWhole;
            EXPECT_TRUE((j > 0 && ruleOf(j - 1)) || ruleOf(j + 1))
                << "whole frame " << j << " lost, far from any damage";
        }
        next = i + 1;
    }
    EXPECT_LE(lostWhole, damages);
    EXPECT_GE(lines.size() - 1, frames.size() - 2 * damages);
    EXPECT_EQ(ui::value(RECP_FRAMES), double(lines.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(LinksAndPace, TriggeredWithLostBytes,
                         ::testing::Combine(::testing::Values(Transport::Tcp, Transport::Pty),
                                            ::testing::Values(10, 0)),
                         [](const ::testing::TestParamInfo<std::tuple<Transport, int>>& info) {
                             return std::string(transportName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == 10 ? "_TenASecond"
                                                                   : "_AsFastAsTheLine");
                         });

INSTANTIATE_TEST_SUITE_P(Links, TriggeredWithDamagedFrames,
                         ::testing::Values(Transport::Tcp, Transport::Pty),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             return std::string(transportName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(LinksAndWord1, TriggeredAgainstSimulator,
                         ::testing::Combine(::testing::Values(Transport::Tcp, Transport::Pty),
                                            ::testing::Values(5, 50)),
                         [](const ::testing::TestParamInfo<std::tuple<Transport, int>>& info) {
                             return std::string(transportName(std::get<0>(info.param))) +
                                    "_Word1_" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace test
