/*
 * Brings up the program's panels for a test in a temporary program directory, with a serial port
 * list that the test sets in place of the machine's. The list is emptied before the panels load,
 * and the settings file is written before InitAll().
 */
#include "support/app_fixture.h"

#include <QFile>

#include "app/startup.h"
#include "common/navigation.h"
#include "link/serial_ports.h"
#include "support/operator_actions.h"

using namespace velmora;

namespace test {

namespace {
// Kept at file scope because listedPorts() takes no arguments.
QList<comlink::SerialPortFacts> g_serialPorts;
QList<comlink::SerialPortFacts> listedPorts() { return g_serialPorts; }
}  // namespace

void setSerialPortFacts(const QList<comlink::SerialPortFacts>& ports) {
    g_serialPorts = ports;
    comlink::SetSerialPortSource(listedPorts);
}

void setSerialPorts(const QStringList& devices) {
    QList<comlink::SerialPortFacts> ports;
    for (const QString& d : devices) ports.append({d, {}, {}, {}});
    setSerialPortFacts(ports);
}

void PanelsTest::SetUp() {
    setSerialPorts({});
    ASSERT_TRUE(tmp_.isValid());
    SetProgramDirectory(tmp_.path().toLocal8Bit().constData());
    ASSERT_EQ(LoadPanels(), 0);
}

void PanelsTest::TearDown() { Shutdown(); }

void StartedWithoutSensor::SetUp() {
    PanelsTest::SetUp();
    // A failed ASSERT in the base SetUp() returns only from that function, so this one has to stop
    // itself.
    if (HasFatalFailure()) return;
    writeFile("ComSettings.cfg", settingsWithoutSensor());
    InitAll();
    ShowChildPanelTab(2);
}

void PanelsTest::writeFile(const char* name, const QByteArray& content) const {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

}  // namespace test
