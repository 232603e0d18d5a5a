// Fixtures for tests that need the real panels: loads them as the program does, with the
// program directory in a fresh temporary folder, and discards them afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "link/serial_ports.h"

namespace test {

// The serial ports the program sees from now on (port 1 = the first after sorting). Every
// panel test starts with none, so no test reaches a serial port of the machine.
void setSerialPorts(const QStringList& devices);
// The same with what the system would say about each (description, maker, serial number).
void setSerialPortFacts(const QList<comlink::SerialPortFacts>& ports);

// Loads all panels (as at start-up, without InitAll) and points the program directory at
// a fresh temporary folder.
class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString dir() const { return tmp_.path(); }
    QString file(const char* name) const { return tmp_.filePath(name); }
    void writeFile(const char* name, const QByteArray& content) const;

private:
    QTemporaryDir tmp_;
};

// The program started (InitAll) with saved settings that lead to no sensor, and the first
// parameter tab in front again: the failed connection brought the interface page forward.
class StartedWithoutSensor : public PanelsTest {
protected:
    void SetUp() override;
};

}  // namespace test
