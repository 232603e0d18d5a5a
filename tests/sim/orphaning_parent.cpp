// A test process that dies without warning: it starts velmora-sim the way the tests do,
// says the child's process id on stdout and kills itself with SIGKILL, so that no
// destructor of its runs.
//   orphaning_parent sim        through SimProcess
//   orphaning_parent qprocess   through a QProcess tied to it
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "support/child_qprocess.h"
#include "support/sim_process.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    long pid = -1;
    if (std::strcmp(argv[1], "sim") == 0) {
        auto* sim = new test::SimProcess({"--tcp", "0"});  // never destroyed
        if (!sim->ready()) return 1;
        pid = sim->pid();
    } else {
        QCoreApplication app(argc, argv);
        auto* p = new QProcess;  // never destroyed
        test::tieToTest(*p);
        p->start(VELMORA_SIM_EXE, {"--tcp", "0", "--print-port"});
        if (!p->waitForReadyRead(30000)) return 1;  // listening
        pid = long(p->processId());
    }
    std::printf("%ld\n", pid);
    std::fflush(stdout);
    ::raise(SIGKILL);
    return 3;
}
