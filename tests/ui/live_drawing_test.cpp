// A live loop's drawing happens in its rest, and only drawing: the operator's input, the
// link's bytes and timers wait for the loop's next event step, and the rest lasts its time.
#include <gtest/gtest.h>
#include <poll.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>

#include "support/wait_until.h"
#include "ui/paint_pacer.h"
#include "ui/toolkit.h"

namespace {

using test::waitUntil;

class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

void postClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                   Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                   Qt::LeftButton, Qt::NoButton, {}));
}

// Calls `step` until `done`, at most `times` times; `step` is the only event processing,
// and what it waits for is pending before the first call.
template <class Step, class Done>
bool stepUntil(Step step, Done done, int times) {
    for (int i = 0; i < times; ++i) {
        step();
        if (done()) return true;
    }
    return false;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(LiveDrawing, TheRestDrawsAndNothingElseTheEventStepDrawsNothing) {
    CountingWindow window;
    window.resize(200, 100);
    auto* area = new CountingWindow;
    area->setParent(&window);
    area->setGeometry(10, 10, 80, 40);
    auto* stop = new QPushButton("STOP", &window);
    stop->setGeometry(100, 10, 80, 40);
    int clicks = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] {
        ++clicks;
        area->update();  // what an operator's action changes is drawn in the next rest
    });
    window.show();
    ASSERT_TRUE(waitUntil([&] { return area->paints > 0; }, 5000));

    // A peer with bytes for us, and a due timer.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket link;
    link.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }, 5000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(waitUntil([&] { return link.state() == QAbstractSocket::ConnectedState; }, 5000));
    int readyReads = 0;
    QObject::connect(&link, &QTcpSocket::readyRead, [&] { ++readyReads; });

    const ui::LiveDrawing drawing;
    ASSERT_TRUE(ui::drawingWaitsForRest());
    const int areaBefore = area->paints;
    area->update();
    ui::processEventsHoldingPaints();
    EXPECT_EQ(area->paints, areaBefore) << "a paint ran in the event step";

    peer->write("frame");
    peer->flush();
    pollfd waiting{int(link.socketDescriptor()), POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "the peer's bytes did not arrive";
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    postClick(stop);

    const double rest = 0.05;
    const auto start = std::chrono::steady_clock::now();
    ui::restDrawing(rest);
    EXPECT_GE(seconds(start), rest) << "the rest ended early";
    EXPECT_EQ(area->paints, areaBefore + 1) << "the rest did not draw what changed";
    EXPECT_EQ(clicks, 0) << "a click was handled in the rest";
    EXPECT_FALSE(timerFired) << "a timer ran in the rest";
    EXPECT_EQ(readyReads, 0) << "the link's bytes were taken in the rest";

    // The next event step handles all of it; what the click changed waits for the rest.
    ASSERT_TRUE(stepUntil([] { ui::processEventsHoldingPaints(); },
                          [&] { return clicks == 1 && timerFired && readyReads > 0; }, 50));
    EXPECT_EQ(area->paints, areaBefore + 1);
    ui::restDrawing(0.001);
    EXPECT_EQ(area->paints, areaBefore + 2);
}

// A rest sleeps a little less than its time, by as much as the recent wake-ups came late, and
// waits out what is left on the clock. Whatever it has learnt, no rest ends before its time:
// the loop's own 10 ms, rests shorter than a wake-up's lateness, and longer ones.
TEST(LiveDrawing, NoRestEndsBeforeItsTime) {
    const double kRests[] = {0.01, 0.00002, 0.0001, 0.01, 0.0005, 0.002, 0.01, 0.03};
    for (int round = 0; round < 30; ++round) {
        for (const double rest : kRests) {
            const auto start = std::chrono::steady_clock::now();
            ui::restDrawing(rest);
            const double took = seconds(start);
            ASSERT_GE(took, rest) << "a rest of " << rest * 1e6 << " us ended early, in round "
                                  << round;
        }
    }
}

TEST(LiveDrawing, ModalPopupsPaintInTheEventStepAndTheEndDrawsWhatIsHeld) {
    CountingWindow window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.paints > 0; }, 5000));
    CountingWindow popup;
    popup.setWindowModality(Qt::ApplicationModal);
    popup.resize(50, 50);
    int before = 0;
    {
        const ui::LiveDrawing drawing;
        window.update();
        ui::processEventsHoldingPaints();
        popup.show();  // a message shown from a callback in the event step
        ui::processEventsHoldingPaints();
        EXPECT_GT(popup.paints, 0) << "a modal pop-up must draw while it waits for the operator";
        popup.hide();
        before = window.paints;
        window.update();
        ui::processEventsHoldingPaints();
        EXPECT_EQ(window.paints, before);
    }
    // The loop ended after its event step: what it held is drawn as it ends.
    EXPECT_FALSE(ui::drawingWaitsForRest());
    EXPECT_GT(window.paints, before);
}

}  // namespace

namespace {

// Counts the drawings of a loop whose frames come every `frame` seconds, for `count` frames.
int drawings(ui::PaintPacer& pacer, double start, double frame, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pacer.due(start + i * frame) ? 1 : 0;
    return n;
}

}  // namespace

TEST(PaintPacer, DrawsAsOftenAsTheScreenShowsAndAtOnceAfterAPause) {
    ui::PaintPacer pacer(1.0 / 60);
    EXPECT_TRUE(pacer.due(100.0)) << "the first frame of a loop draws";
    // 960 frames 10.5 ms apart (95 per second) for 10.08 s: 60 drawings a second, not 95.
    const int fast = drawings(pacer, 100.0105, 0.0105, 960);
    EXPECT_GE(fast, 603);
    EXPECT_LE(fast, 606);
    // Frames slower than the screen each draw.
    EXPECT_EQ(drawings(pacer, 200.0, 0.025, 100), 100);
    // After a pause, the next frame draws at once; the one right after it waits.
    EXPECT_TRUE(pacer.due(300.0));
    EXPECT_FALSE(pacer.due(300.005));
    EXPECT_TRUE(pacer.due(300.017));
}
