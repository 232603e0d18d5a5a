// The colour number and group before the first frame of a connection, on the real panels
// against the simulated sensor: they show no number, since 0 is a real colour number and
// group, until a frame shows the sensor's; a new connection attempt empties them again.
#include <QTest>
#include <QTimer>

#include "link/link_status.h"
#include "link/settings.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

const int kColourNumber[] = {DATAP_COLNO, COLBIGP_COLNO};
const int kGroup[] = {DATAP_GROUP, GRPBIGP_GROUP};
const int kDetection[] = {DATAP_COLNO, DATAP_GROUP, COLBIGP_COLNO, GRPBIGP_GROUP};

class FirstFrame : public BothLinks {
protected:
    // GO for one data request, then STOP.
    void goForOneFrame() {
        log().onRequest = [](const Request& r) {
            if (wordOf(r, 1) == 5) QTimer::singleShot(0, [] { click(MAINP_STOP); });
        };
        click(MAINP_GO);
        log().onRequest = nullptr;
    }
};

TEST_P(FirstFrame, ColourNumberAndGroupShowNoNumberUntilTheFirstFrame) {
    // Started and connected (identification and parameters read), no GO yet.
    ASSERT_EQ(status(), "VELMORA SENSOR SIMULATOR V1.0");
    EXPECT_FALSE(frameReceived);
    for (int c : kDetection) {
        EXPECT_FALSE(ui::showsNumber(c)) << c;
        EXPECT_EQ(ui::text(c), "") << c;
    }
    QTest::mouseDClick(ui::controlWidget(DATAP_COLNO), Qt::LeftButton);
    ASSERT_TRUE(ui::isPanelVisible(colbigpanel));
    EXPECT_FALSE(ui::showsNumber(COLBIGP_COLNO));

    sim->sensor.scene().setFixed({170, 760, 210});  // the green patch, taught in row 2
    goForOneFrame();
    EXPECT_TRUE(frameReceived);
    EXPECT_EQ(dataCOL, 2);
    for (int c : kColourNumber) {
        EXPECT_TRUE(ui::showsNumber(c)) << c;
        EXPECT_EQ(ui::text(c), "2") << c;
    }
    for (int c : kGroup) {
        EXPECT_TRUE(ui::showsNumber(c)) << c;
        EXPECT_EQ(ui::value(c), dataGroup) << c;
    }

    // Whoever answers the next attempt, nothing of it has been seen yet.
    TryToConnect();
    ASSERT_EQ(status(), "VELMORA SENSOR SIMULATOR V1.0");
    EXPECT_FALSE(frameReceived);
    for (int c : kDetection) EXPECT_FALSE(ui::showsNumber(c)) << c;
}

INSTANTIATE_TEST_SUITE_P(Links, FirstFrame, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test
