// The simulator's EEPROM file (`--eeprom`) as any file may hold it: read as text, then as
// the file a simulated sensor starts from, which then answers the reads and measures.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/image.h"
#include "core/sensor.h"
#include "fuzz_input.h"

using namespace vsim;

namespace {

// An image no reader makes: every word 0xA5A5.
Eeprom marked() {
    Eeprom e;
    e.params.fill(0xA5A5);
    e.cf.fill(0xA5A5);
    e.offsets.fill(0xA5A5);
    e.root.fill(0xA5A5);
    e.baud = 0xA5A5;
    return e;
}

// The first word of the text's first line.
std::string firstWord(const std::string& text) {
    std::istringstream first(text.substr(0, text.find('\n')));
    std::string w;
    first >> w;
    return w;
}

uint16_t word(const Answer& a, int i) { return frame::getWord(a.bytes.data(), i); }

Answer ask(Sensor& s, uint16_t order, uint16_t w2 = 0) {
    uint8_t req[frame::kBytes] = {};
    frame::putWord(req, 0, frame::kSync);
    frame::putWord(req, 1, order);
    frame::putWord(req, 2, w2);
    Answer a;
    s.handle(req, a);
    FUZZ_CHECK(a.length == frame::kBytes);
    FUZZ_CHECK(word(a, 0) == frame::kAnswer && word(a, 1) == order);
    return a;
}

// The sensor answers from the image it started with, and measures within its ranges.
void checkSensor(Sensor& s, const Eeprom& e) {
    FUZZ_CHECK(s.eeprom() == e && s.ram() == e.params && s.baudIndex() == e.baud);
    for (uint16_t half : {1, 2}) {
        const Answer a = ask(s, frame::kReadHalf, half);
        for (int i = 0; i < 15; ++i) FUZZ_CHECK(word(a, 3 + i) == e.params[(half - 1) * 15 + i]);
    }
    for (uint16_t row = 0; row < kRows; ++row) {
        const Answer a = ask(s, frame::kReadRow, row);
        for (int i = 0; i < kRowWords; ++i)
            FUZZ_CHECK(word(a, 3 + i) == e.params[pw::row(row) + i]);
    }
    const Answer f = ask(s, frame::kReadFactors);
    for (int i = 0; i < 3; ++i)
        FUZZ_CHECK(word(f, 2 + i) == e.cf[i] && word(f, 5 + i) == e.offsets[i]);

    const int rows = std::min<int>(e.params[pw::MaxVecNo], kRows);
    for (int n = 0; n < 4; ++n) {
        const Answer d = ask(s, frame::kDataFrame);
        for (int i : {2, 3, 4, 9, 10, 11}) FUZZ_CHECK(word(d, i) <= 4095);
        const uint16_t col = word(d, 8);
        if (e.params[pw::Evalmode] == 3)
            FUZZ_CHECK(col < 32 || col == kNoColour);
        else
            FUZZ_CHECK(col < rows || col == kNoColour);
        FUZZ_CHECK(word(d, 12) == Sensor::kDefaultTemperature);
        FUZZ_CHECK(word(d, 14) <= 1);
        FUZZ_CHECK(word(d, 16) == 0 && word(d, 17) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The text: a rejected file leaves the image alone and says why; an accepted one is the
    // simulator's own format, and what it holds is written and read back the same.
    Eeprom e = marked();
    std::string err;
    std::istringstream in(text);
    const bool accepted = parseEeprom(in, "input", e, err);
    if (!accepted) {
        FUZZ_CHECK(e == marked());
        FUZZ_CHECK(err.rfind("input", 0) == 0 && err.size() > 5);
    } else {
        FUZZ_CHECK(firstWord(text) == "velmora-sim-eeprom");
        FUZZ_CHECK(e.baud <= 4);
        const std::string written = formatEeprom(e);
        Eeprom back = marked();
        std::istringstream again(written);
        FUZZ_CHECK(parseEeprom(again, "written", back, err));
        FUZZ_CHECK(back == e);
        FUZZ_CHECK(formatEeprom(back) == written);
    }

    // The same bytes as the file a sensor starts from.
    const std::string& path = fuzz::privateFile("sensor.eeprom");
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(text.data(), std::streamsize(text.size()));
        FUZZ_CHECK(f.good());
    }
    Sensor s(path);
    FUZZ_CHECK(s.lastError().empty() == accepted);
    checkSensor(s, accepted ? e : Sensor::factoryEeprom());
    return 0;
}
