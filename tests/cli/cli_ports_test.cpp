// velmora-cli's serial ports by number, run in the test's own process against a port list
// of the test's making (the machine's ports are never looked at): the ports command,
// --serial N counted as the window counts, and the second line of a device that may not
// be opened. The simulated sensor answers behind a real pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>
#include <cstdio>
#include <memory>
#include <string>

#include "cli_commands.h"
#include "link/link_open.h"
#include "link/serial_ports.h"
#include "link/state.h"
#include "support/app_fixture.h"
#include "support/denied_device.h"
#include "support/sim_sensor.h"

namespace {

struct Output {
    int code = -1;
    std::string out, err;
};

std::string readBack(FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Runs a command as `velmora-cli ARGS...` would, with stdout and stderr caught.
Output run(QStringList args) {
    args.prepend("velmora-cli");
    Output o;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    if (!out || !err) return o;
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(err), 2);
    if (args[1] == "ports")
        o.code = cli::runPorts(args);
    else if (args[1] == "identify")
        o.code = cli::runIdentify(args);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    o.out = readBack(out);
    o.err = readBack(err);
    return o;
}

class CliPorts : public ::testing::Test {
protected:
    void SetUp() override {
        sim = std::make_unique<test::SimSensor>();
        ASSERT_TRUE(sim->pty->hasPeer());
        pty = sim->pty->device();
        // Out of order, as a system may give them; /dev/pts/N is number 2 once sorted.
        test::setSerialPortFacts({
            {"/dev/ttyUSB3", "Dual RS232\tA", "FTDI", ""},  // listed, never opened
            {pty.c_str(), "USB-Serial Controller D", "Prolific Technology Inc.", "A50285BI"},
            {"/dev/no-such-tty0", "", "", ""},  // listed, never opened
        });
    }
    void TearDown() override {
        velmora::CloseSerialPort();
        velmora::comDevice[0] = '\0';
        test::setSerialPorts({});
        sim.reset();
    }
    std::unique_ptr<test::SimSensor> sim;
    std::string pty;
};

TEST_F(CliPorts, PortsListsTheNumbersDevicesAndWhatTheSystemSays) {
    Output o = run({"ports"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out,
              "PORT\tDEVICE\tDESCRIPTION\tMANUFACTURER\tSERIAL NUMBER\n"
              "1\t/dev/no-such-tty0\t\t\t\n"
              "2\t" +
                  pty +
                  "\tUSB-Serial Controller D\tProlific Technology Inc.\tA50285BI\n"
                  "3\t/dev/ttyUSB3\tDual RS232 A\tFTDI\t\n");
    EXPECT_EQ(o.err, "");

    test::setSerialPorts({});
    o = run({"ports"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "PORT\tDEVICE\tDESCRIPTION\tMANUFACTURER\tSERIAL NUMBER\n");
    EXPECT_EQ(o.err, "velmora-cli: ports: the system lists no serial port\n");

    o = run({"ports", "2"});
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(o.err, "velmora-cli: ports: unexpected argument 2\n");
}

TEST_F(CliPorts, SerialTakesAPortNumberCountedAsTheWindowCounts) {
    Output o = run({"identify", "--serial", "2"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, std::string(vsim::Sensor::kDefaultId) + "\n");
    // Automatic sending off, then the identification: over number 2's device.
    EXPECT_EQ(sim->pty->log.orders(), (std::vector<int>{50, 7}));

    // A failure names the number and the device it stood for.
    ASSERT_TRUE(sim->fault("drop 7"));
    o = run({"identify", "--serial", "2"});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, "velmora-cli: no answer to order 7 (identification) from serial port 2 (" +
                         pty + ") at 19200 baud\n");

    o = run({"identify", "--serial", "4"});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err,
              "velmora-cli: cannot open serial port 4 at 19200 baud: Invalid port number\n"
              "velmora-cli: No device has number 4. The system lists 3 serial ports.\n");

    for (const char* bad : {"0", "257"}) {
        o = run({"identify", "--serial", bad});
        EXPECT_EQ(o.code, 3) << bad;
        EXPECT_EQ(o.err, std::string("velmora-cli: --serial ") + bad +
                             ": port numbers run from 1 to 256\n");
    }
    EXPECT_EQ(sim->pty->log.orders(), (std::vector<int>{50, 7, 50, 7}));  // nothing else opened
}

// The second line says why, in the same words as the window, on one line.
TEST_F(CliPorts, DeviceThatMayNotBeOpenedSaysWhyOnASecondLine) {
    Output o;
    std::string why;
    {
        test::DeniedDevice denied(pty);
        ASSERT_TRUE(denied.ok()) << denied.error();
        o = run({"identify", "--serial", "2"});
        const std::string user = denied.user(), group = denied.group();
        if (denied.asRoot())
            why = "Make user " + user + " a member of group \"" + group + "\" (sudo usermod -aG " +
                  group + " " + user + "), then log in again.";
        else
            why = "Its permissions (c--------- " + denied.owner() + " " + group + ") keep user " +
                  user + " out: ask the administrator for access.";
    }
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, "velmora-cli: cannot open serial port 2 (" + pty +
                         ") at 19200 baud: Cannot open port\nvelmora-cli: " + pty +
                         ": Permission denied. " + why + "\n");
    EXPECT_TRUE(sim->pty->log.requests().empty());
}

}  // namespace
