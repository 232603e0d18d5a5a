/*
 * Plays an operator's script into the program's live loop while a simulator process answers it
 * over TCP. A test calls startSim first, because startProgram writes the simulator's port into the
 * settings that InitAll then connects with. The step makers only build closures; whileLive polls
 * them from a timer while the pressed button's callback is still running.
 */
#include "e2e_fixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstring>

#include "app/startup.h"
#include "common/globals.h"
#include "link/connect.h"
#include "link/state.h"
#include "params/variables.h"

using namespace velmora;

namespace e2e {

void SimFlow::SetUp() {
    PanelsTest::SetUp();
    popups = std::make_unique<test::ScriptedResponder>();
    // These buffers and flags are globals that outlive a test, so a previous connection's state
    // would otherwise leak into this one.
    std::memset(szWriteBuf, 0, sizeof szWriteBuf);
    std::memset(szReadBuf, 0, sizeof szReadBuf);
    std::memset(comDevice, 0, sizeof comDevice);
    poll = 0, comecho = 0, bytesToRead = 0, dataSize = 0, ret = 0;
    ResetParameterVariables();
}

void SimFlow::TearDown() {
    // The program's ends of the link close before the simulator goes.
    CloseSerialPort();
    CloseTcpConversation();
    sim.reset();
    popups.reset();
    PanelsTest::TearDown();
}

void SimFlow::startSim(std::vector<std::string> args) {
    args.insert(args.begin(), {"--tcp", "0", "--request-log", requestLog()});
    sim = std::make_unique<test::SimProcess>(args);
    ASSERT_TRUE(sim->ready());
}

void SimFlow::startProgram() {
    writeFile("ComSettings.cfg",
              QByteArray("1\n1\n1\n127.0.0.1\n") + QByteArray::number(sim->tcpPort()) + "\n");
    InitAll();
    ASSERT_EQ(comecho, 1) << ui::text(INTERFACEP_STATUS).toStdString();
}

SimWords SimFlow::simWords(const char* memory, int first, int count) {
    SimWords w = test::simParameterWords(*sim, memory, first, count);
    EXPECT_EQ(w.size(), size_t(count)) << "dump " << memory;
    return w;
}

Step SimFlow::simSays(const std::string& command) {
    return [this, command] {
        EXPECT_TRUE(sim->ok(command)) << command;
        return true;
    };
}

Step SimFlow::measurementsPass(int n) {
    // Shared by all copies of the closure and filled at the first poll, so counting begins when
    // the step's turn comes: first polled at tick 40 with n = 3, it is done at 43.
    auto start = std::make_shared<long long>(-1);
    return [this, n, start] {
        const long long now = sim->ticks();
        if (*start < 0) *start = now;
        return now >= *start + n;
    };
}

// `at` is written when the step runs, so it must outlive whileLive.
Step SimFlow::noteLogLength(size_t* at) {
    return [this, at] {
        *at = exchangeCount();
        return true;
    };
}

Step SimFlow::act(std::function<void()> what) {
    return [what] {
        what();
        return true;
    };
}

void SimFlow::whileLive(int button, std::vector<Step> steps, int timeoutMs) {
    size_t next = 0;
    bool busy = false, stopped = false;
    QElapsedTimer clock;
    clock.start();
    QTimer script;
    script.setInterval(5);
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (busy || stopped) return;  // a step that processes events must not run twice
        busy = true;
        while (next < steps.size() && steps[next]()) ++next;
        // A timeout presses STOP too, so a step that never finishes cannot hang the test; `next`
        // then falls short and the check below fails.
        if (next == steps.size() || clock.elapsed() > timeoutMs) {
            stopped = true;
            script.stop();
            test::click(MAINP_STOP);
        }
        busy = false;
    });
    script.start();
    // The script's lambda captures locals by reference, which holds because this call blocks until
    // the loop ends.
    test::click(button);  // returns when the loop has ended
    script.stop();
    EXPECT_EQ(next, steps.size()) << "the live loop ended (or timed out) before step " << next
                                  << " of " << steps.size() << "; status "
                                  << ui::text(INTERFACEP_STATUS).toStdString();
    EXPECT_EQ(poll, 0);
}

}  // namespace e2e
