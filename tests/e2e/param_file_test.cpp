// Parameter file to sensor: GET from FILE (a file written here byte by byte in the parameter
// file's layout), SEND to RAM, SEND to EEPROM: the simulator holds the file's words at its own
// offsets, first in RAM, then in EEPROM as well.
#include "common/globals.h"
#include "e2e_fixture.h"
#include "link/state.h"

using namespace velmora;

namespace e2e {
namespace {

// 247 words an operator's panels can hold, each distinct from its neighbours and from the
// simulator's factory words, with modes that leave one another alone: LED mode
// AC, BEST HIT, BINARY, trigger EXT2 with external teach OFF, X/Y/INT, colour groups on.
SimWords fileWords() {
    SimWords w(247);
    const long scalars[30] = {731,  412,  9,    1,    123,  77,   17,   1,    3,    0,
                              2,    4011, 4012, 1,    1,    6,    44,   5017, 5018, 5019,
                              5020, 5021, 5022, 5023, 5024, 5025, 5026, 5027, 5028, 5029};
    for (int i = 0; i < 30; ++i) w[size_t(i)] = scalars[i];
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k) w[size_t(rowStart(r) + k)] = 10000 + rowStart(r) + k;
        w[size_t(rowStart(r) + 5)] = (7 * r) % 31;  // group
        w[size_t(rowStart(r) + 6)] = 20000 + r;     // hold
    }
    return w;
}

// The parameter file: one line per word, right-aligned in 10 characters, CR LF.
QByteArray fileBytes(const SimWords& w) {
    QByteArray bytes;
    for (long v : w) {
        QByteArray line = QByteArray::number(qlonglong(v));
        bytes += QByteArray(10 - line.size(), ' ') + line + "\r\n";
    }
    return bytes;
}

using ParameterFileToSensor = SimFlow;

TEST_F(ParameterFileToSensor, SensorHoldsTheFilesWordsInRamThenInEeprom) {
    startSim();
    startProgram();
    const SimWords words = fileWords();
    const QByteArray bytes = fileBytes(words);
    ASSERT_EQ(bytes.size(), 247 * 12);
    writeFile("line7.ini", bytes);
    const SimWords factory = simWords("eeprom");
    ASSERT_NE(factory, words);

    test::click(MAINP_FILE);
    ASSERT_EQ(target, DATFILE);
    popups->fileAnswers.push_back({ui::FileExisting, file("line7.ini")});
    test::click(MAINP_GET);

    test::click(MAINP_RAM);
    ASSERT_EQ(target, RAM);
    test::click(MAINP_SEND);
    EXPECT_EQ(simWords("ram"), words);
    EXPECT_EQ(simWords("eeprom"), factory);  // RAM only

    test::click(MAINP_EEPROM);
    ASSERT_EQ(target, EEPROM);
    test::click(MAINP_SEND);
    EXPECT_EQ(simWords("eeprom"), words);
    EXPECT_EQ(simWords("ram"), words);
}

}  // namespace
}  // namespace e2e
