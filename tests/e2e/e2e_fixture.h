// The operator's loops end to end: the real panels on the offscreen platform, driven as an
// operator drives them, against the simulator program as a separate process over loopback
// TCP. What a loop achieved is read at the simulator's side, by its own records: its
// parameter words at its own offsets ("dump") and every request it took with the answer it
// gave (its request log), never through the program's packing routines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "support/sim_process.h"
#include "support/sim_records.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace e2e {

using test::SimExchange;
using test::SimWords;

// The six patches of the simulator's default scene (sim/README.md), reflectance per mille.
struct Patch {
    const char* name;
    int r, g, b;
};
inline constexpr Patch kScene[] = {{"white", 900, 900, 900},  {"red", 820, 160, 130},
                                   {"green", 170, 760, 210},  {"blue", 140, 220, 800},
                                   {"yellow", 860, 820, 170}, {"dark grey", 250, 250, 250}};

inline std::string colourCommand(const Patch& p) {
    return "colour " + std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
}

// Words of a data frame (sim/README.md): X (s), Y (i), INT (M), the colour number.
enum FrameWord { kFrameX = 5, kFrameY = 6, kFrameInt = 7, kFrameColour = 8 };

// Test names for the four calculation modes, 0..3.
inline std::string calcModeName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"XyInt", "SiM", "XyIntSpace", "SiMSpace"};
    return names[info.param];
}

// Where row r's seven words start in the simulator's parameter block (sim/README.md, orders
// 2 and 4): 30 + 7 r.
constexpr int rowStart(int r) { return 30 + 7 * r; }

// One step of what the operator does while a live loop runs, called from the loop's event
// processing again and again until it returns true. A step must not wait itself: the loop
// only goes on between two calls.
using Step = std::function<bool()>;

class SimFlow : public test::PanelsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts velmora-sim on a free TCP port with its request log in the program's folder
    // and `args`.
    void startSim(std::vector<std::string> args = {});
    // Saves settings that lead to the simulator and starts the program as it starts: it
    // connects, identifies and reads the sensor's parameters into the panels.
    void startProgram();

    // The simulator's parameter words ("ram" or "eeprom") at its own offsets.
    SimWords simWords(const char* memory, int first = 0, int count = 247);
    SimWords simRow(const char* memory, int r) { return simWords(memory, rowStart(r), 7); }
    std::string requestLog() const { return file("requests.log").toStdString(); }
    std::vector<SimExchange> exchanges() const { return test::readRequestLog(requestLog()); }
    size_t exchangeCount() const { return test::requestLogLines(requestLog()); }

    // Steps. A control command to the simulator; `n` more measurements of the simulator
    // (each is one answered data request of the loop); a note of how long the request log
    // is now; anything else the operator does.
    Step simSays(const std::string& command);
    Step measurementsPass(int n);
    Step noteLogLength(size_t* at);
    static Step act(std::function<void()> what);

    // Presses `button`, whose callback runs a live loop (GO, opening the mean-value teach,
    // START of the recorded-value teach), runs `steps` from the loop's event processing and
    // presses STOP after the last. Fails the test when the loop ends before the steps do.
    void whileLive(int button, std::vector<Step> steps, int timeoutMs = 60000);

    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<test::ScriptedResponder> popups;
};

}  // namespace e2e
