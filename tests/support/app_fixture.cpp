#include "support/app_fixture.h"

#include <QFile>

#include "app/startup.h"
#include "link/serial_ports.h"

using namespace velmora;

namespace test {

namespace {
QStringList g_serialPorts;
QStringList listedPorts() { return g_serialPorts; }
}  // namespace

void setSerialPorts(const QStringList& devices) {
    g_serialPorts = devices;
    comlink::SetSerialPortSource(listedPorts);
}

void PanelsTest::SetUp() {
    setSerialPorts({});
    ASSERT_TRUE(tmp_.isValid());
    SetProgramDirectory(tmp_.path().toLocal8Bit().constData());
    ASSERT_EQ(LoadPanels(), 0);
}

void PanelsTest::TearDown() { Shutdown(); }

void PanelsTest::writeFile(const char* name, const QByteArray& content) const {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

}  // namespace test
