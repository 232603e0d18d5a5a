/*
 * Runs one measurement from scene to 36-byte data frame. The tick picks the target and trigger
 * input, RAM supplies lighting, calculation mode and teach table, and the EEPROM copy supplies
 * factors, offsets and root table. Polled and automatic frames share measureFrame, hence one tick
 * counter and one trigger state. The constructor fills the EEPROM copy before RAM and the baud
 * index are taken from it.
 */
#include "core/sensor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "protocol/data_frame.h"

namespace vsim {

using frame::kAnswer;
using frame::kBytes;
using frame::putWord;

Eeprom Sensor::factoryEeprom() {
    Eeprom e;
    ParamImage& p = e.params;
    p[pw::Power1] = 500;
    p[pw::Power2] = 500;
    p[pw::Average] = 4;
    p[pw::Evalmode] = 0;  // FIRST HIT
    p[pw::Intlim] = 100;
    p[pw::MaxVecNo] = Scene::kPatches;
    p[pw::Outmode] = 1;   // BINARY
    p[pw::Trigger] = 0;   // CONT
    p[pw::Calcmode] = 0;  // X/Y INT
    p[pw::Ledmode] = 0;   // DC
    p[pw::Gain] = 3;      // AMP4
    p[pw::Integral] = 10;
    e.offsets = {uint16_t(Scene::kDark[0]), uint16_t(Scene::kDark[1]), uint16_t(Scene::kDark[2])};
    e.root = cubeRootTable();

    // Rows 0.. are taught to the patches of the default scene, so GO shows colour numbers
    // out of the box.
    Lighting light{p[pw::Power1], p[pw::Power2], p[pw::Ledmode], p[pw::Gain], 1, true};
    // Teaching uses the same measure() path as live frames, without noise, so an unchanged setup
    // lands on the taught points. Red of the white patch: full light, AMP4, 900 * 4 * 3 / 4 = 2700
    // counts, plus dark level 12 gives raw 2712. The literal mode 0 must match Calcmode above.
    for (int r = 0; r < Scene::kPatches; ++r) {
        const Measurement m =
            measure(Scene::rawClean(Scene::patches()[r], light), e.cf, e.offsets, e.root, 0);
        uint16_t* row = &p[pw::row(r)];
        row[0] = uint16_t(m.x);
        row[1] = uint16_t(m.y);
        row[2] = 120;  // CTO
        row[3] = uint16_t(m.z);
        // The floor keeps dark patches matchable under noise: an intensity of 300 would give only
        // 75.
        row[4] = uint16_t(std::max(100, m.z / 4));  // ITO
        row[5] = uint16_t(r);                       // group
        row[6] = 0;                                 // hold
    }
    return e;
}

Sensor::Sensor(const std::string& eepromPath) : path_(eepromPath) {
    // Zero is a valid stuck value, so free words need -1 before applyStuckWords first runs.
    stuck_.fill(-1);
    eeprom_ = factoryEeprom();
    if (!path_.empty()) {
        struct stat st;
        if (::stat(path_.c_str(), &st) == 0) {
            std::string err;
            if (!loadEeprom(path_, eeprom_, err)) error_ = err + " (factory EEPROM used)";
        }
    }
    ram_ = eeprom_.params;
    baud_ = eeprom_.baud;
}

void Sensor::persist() {
    if (path_.empty()) return;
    std::string err;
    if (!saveEeprom(path_, eeprom_, err)) error_ = err;
}

// Freeing a word does not bring back its old content; the forced value stays until something
// writes the word again.
void Sensor::setStuckWord(int word, int value) {
    if (word < 0 || word >= kParamWords) return;
    stuck_[size_t(word)] = value < 0 ? -1 : value;
    applyStuckWords();
}

void Sensor::applyStuckWords() {
    for (int w = 0; w < kParamWords; ++w)
        if (stuck_[size_t(w)] >= 0) ram_[size_t(w)] = uint16_t(stuck_[size_t(w)]);
}

// With a cycle of 5, ticks 0 to 4 are low, 5 to 9 high, 10 to 14 low again.
bool Sensor::triggerInputAt(uint64_t tick) const {
    if (inputCycle_ <= 0) return input_;
    return (tick / uint64_t(inputCycle_)) % 2 == 1;  // low first, then high
}

Lighting Sensor::lighting(bool input) const {
    Lighting l;
    l.power1 = ram_[pw::Power1];
    l.power2 = ram_[pw::Power2];
    l.ledmode = ram_[pw::Ledmode];
    l.gain = ram_[pw::Gain];
    l.average = std::max<int>(1, ram_[pw::Average]);
    l.transmitter = !(ram_[pw::Trigger] == 5 && !input);  // EXT4 lights on input only
    return l;
}

void Sensor::measureFrame(uint8_t* out, bool* event) {
    // Input and reading must use the same tick, so the increment comes after both.
    const bool input = triggerInputAt(tick_);
    const Channels raw = scene_.raw(tick_, lighting(input));
    ++tick_;
    const Measurement m =
        measure(raw, eeprom_.cf, eeprom_.offsets, eeprom_.root, ram_[pw::Calcmode]);
    const TriggerStage::Result t = trigger_.step(evaluate(m, ram_), ram_[pw::Trigger], input);
    if (event) *event = t.event;

    putWord(out, 0, kAnswer);
    putWord(out, 1, kDataFrame);
    namespace w = frame::data;
    putWord(out, w::kRed, uint16_t(m.cal[0]));
    putWord(out, w::kGreen, uint16_t(m.cal[1]));
    putWord(out, w::kBlue, uint16_t(m.cal[2]));
    putWord(out, w::kX, uint16_t(m.x));
    putWord(out, w::kY, uint16_t(m.y));
    putWord(out, w::kInt, uint16_t(m.z));
    putWord(out, w::kColour, t.out.col);
    putWord(out, w::kRawRed, uint16_t(m.raw[0]));
    putWord(out, w::kRawGreen, uint16_t(m.raw[1]));
    putWord(out, w::kRawBlue, uint16_t(m.raw[2]));
    putWord(out, w::kTemp, uint16_t(temperature_));
    putWord(out, w::kGroup, t.out.group);
    putWord(out, w::kTrigger, t.triggered ? 1 : 0);
    // The failure value -1 goes out as 0xFFFF.
    putWord(out, w::kDeltaC, uint16_t(t.out.deltaC));
    putWord(out, w::kSpare1, 0);
    putWord(out, w::kSpare2, 0);
}

bool Sensor::autoSample(Answer& answer) {
    answer.length = 0;
    answer.newBaud = -1;
    bool event = false;
    // Measuring comes before the checks, so time and trigger state advance even while nothing is
    // sent.
    measureFrame(answer.bytes.data(), &event);
    if (!autoSend_ || !event) return false;
    putWord(answer.bytes.data(), 1, autoOrderWord_);
    answer.length = kBytes;
    return true;
}

}  // namespace vsim
