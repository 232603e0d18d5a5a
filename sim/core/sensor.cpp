#include "core/sensor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "protocol/data_frame.h"

namespace vsim {

using frame::getWord;
using frame::kAnswer;
using frame::kBytes;
using frame::kWords;
using frame::putWord;

bool isKnownOrder(uint16_t order) {
    switch (order) {
        case kWriteHalf:
        case kWriteRow:
        case kReadHalf:
        case kReadRow:
        case kDataFrame:
        case kStoreEeprom:
        case kIdentify:
        case kReadEeprom:
        case kWriteFactors:
        case kWriteOffsets:
        case kReadFactors:
        case kDetectOffsets:
        case kAutoSend:
        case kRootStart:
        case kRootBlock:
        case kBaudRate:
            return true;
        default:
            return false;
    }
}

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
    for (int r = 0; r < Scene::kPatches; ++r) {
        const Measurement m =
            measure(Scene::rawClean(Scene::patches()[r], light), e.cf, e.offsets, e.root, 0);
        uint16_t* row = &p[pw::row(r)];
        row[0] = uint16_t(m.x);
        row[1] = uint16_t(m.y);
        row[2] = 120;  // CTO
        row[3] = uint16_t(m.z);
        row[4] = uint16_t(std::max(100, m.z / 4));  // ITO
        row[5] = uint16_t(r);                       // group
        row[6] = 0;                                 // hold
    }
    return e;
}

Sensor::Sensor(const std::string& eepromPath) : path_(eepromPath) {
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

void Sensor::setStuckWord(int word, int value) {
    if (word < 0 || word >= kParamWords) return;
    stuck_[size_t(word)] = value < 0 ? -1 : value;
    applyStuckWords();
}

void Sensor::applyStuckWords() {
    for (int w = 0; w < kParamWords; ++w)
        if (stuck_[size_t(w)] >= 0) ram_[size_t(w)] = uint16_t(stuck_[size_t(w)]);
}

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
    putWord(out, w::kDeltaC, uint16_t(t.out.deltaC));
    putWord(out, w::kSpare1, 0);
    putWord(out, w::kSpare2, 0);
}

bool Sensor::autoSample(Answer& answer) {
    answer.length = 0;
    answer.newBaud = -1;
    bool event = false;
    measureFrame(answer.bytes.data(), &event);
    if (!autoSend_ || !event) return false;
    putWord(answer.bytes.data(), 1, autoOrderWord_);
    answer.length = kBytes;
    return true;
}

void Sensor::handle(const uint8_t* req, Answer& a) {
    uint8_t* out = a.bytes.data();
    a.length = 0;
    a.newBaud = -1;
    const uint16_t order = getWord(req, 1);
    const uint16_t w2 = getWord(req, 2);

    // Reads from EEPROM last for the reads of one parameter read sequence: they end with
    // any order other than a read, and after the last teach-table row.
    if (order != kReadHalf && order != kReadRow && order != kReadEeprom) eepromReads_ = false;

    // Echo answers repeat the whole request after the 0x00AA header.
    auto echo = [&] {
        std::memcpy(out, req, kBytes);
        putWord(out, 0, kAnswer);
        a.length = kBytes;
    };
    auto header = [&] {
        std::memset(out, 0, kBytes);
        putWord(out, 0, kAnswer);
        putWord(out, 1, order);
        a.length = kBytes;
    };

    switch (order) {
        case kWriteHalf:
            if (w2 != 1 && w2 != 2) return;
            for (int i = 0; i < 15; ++i) ram_[(w2 - 1) * 15 + i] = getWord(req, 3 + i);
            applyStuckWords();
            echo();
            return;
        case kWriteRow:
            if (w2 >= kRows) return;
            for (int i = 0; i < kRowWords; ++i) ram_[pw::row(w2) + i] = getWord(req, 3 + i);
            applyStuckWords();
            echo();
            return;
        case kReadHalf: {
            if (w2 != 1 && w2 != 2) return;
            const ParamImage& src = eepromReads_ ? eeprom_.params : ram_;
            header();
            putWord(out, 2, w2);
            for (int i = 0; i < 15; ++i) putWord(out, 3 + i, src[(w2 - 1) * 15 + i]);
            return;
        }
        case kReadRow: {
            if (w2 >= kRows) return;
            const ParamImage& src = eepromReads_ ? eeprom_.params : ram_;
            header();
            putWord(out, 2, w2);
            for (int i = 0; i < kRowWords; ++i) putWord(out, 3 + i, src[pw::row(w2) + i]);
            if (w2 == kRows - 1) eepromReads_ = false;
            return;
        }
        case kDataFrame:
            measureFrame(out);
            a.length = kBytes;
            return;
        case kStoreEeprom:
            eeprom_.params = ram_;
            eeprom_.baud = uint16_t(baud_);
            persist();
            echo();
            return;
        case kIdentify:
            std::memset(out, 0, kBytes);
            std::memcpy(out, id_.data(), std::min<size_t>(id_.size(), kBytes));
            a.length = kBytes;
            return;
        case kReadEeprom:
            eepromReads_ = true;
            echo();
            return;
        case kWriteFactors:
            for (int c = 0; c < 3; ++c) eeprom_.cf[c] = getWord(req, 2 + c);
            persist();
            echo();
            return;
        case kWriteOffsets:
            for (int c = 0; c < 3; ++c) eeprom_.offsets[c] = getWord(req, 2 + c);
            persist();
            echo();
            return;
        case kReadFactors:
            header();
            for (int c = 0; c < 3; ++c) {
                putWord(out, 2 + c, eeprom_.cf[c]);
                putWord(out, 5 + c, eeprom_.offsets[c]);
            }
            return;
        case kDetectOffsets: {
            // The sensor measures what it sees, averaged so that noise cancels: with the
            // receiver covered and the LED off that is the dark level of each channel.
            const Channels seen =
                Scene::rawClean(scene_.targetAt(tick_), lighting(triggerInputAt(tick_)));
            header();
            for (int c = 0; c < 3; ++c) putWord(out, 2 + c, uint16_t(seen[c]));
            return;
        }
        case kAutoSend:
            autoSend_ = w2 != 0;
            return;  // no answer either way
        case kRootStart:
            echo();
            return;
        case kRootBlock: {
            const uint16_t count = getWord(req, 3);
            if (w2 < kRootAddress || count == 0 || count > kWords - 4 ||
                w2 - kRootAddress + count > kRootEntries)
                return;
            for (int i = 0; i < count; ++i)
                eeprom_.root[w2 - kRootAddress + i] = getWord(req, 4 + i);
            persist();
            echo();
            return;
        }
        case kBaudRate:
            if (w2 > 4) return;
            echo();
            baud_ = w2;
            a.newBaud = w2;
            return;
        default:
            return;  // unknown orders get no answer
    }
}

}  // namespace vsim
