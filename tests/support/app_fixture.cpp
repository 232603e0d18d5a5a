#include "support/app_fixture.h"

#include <QFile>

#include "app/startup.h"

using namespace velmora;

namespace test {

void PanelsTest::SetUp() {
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
