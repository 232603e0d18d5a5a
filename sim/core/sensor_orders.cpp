// The answers to the orders, one routine per order, and the table that finds them.
#include <algorithm>
#include <cstring>

#include "core/sensor.h"

namespace vsim {

using frame::getWord;
using frame::kAnswer;
using frame::kBytes;
using frame::kWords;
using frame::putWord;

namespace {

constexpr int kHalfWords = layout::kHalfWords;

// An echo answer repeats the whole request after the 0x00AA header.
void echo(const uint8_t* req, Answer& a) {
    // Echoes the values as requested, not as stored: a stuck word shows up only when the
    // parameters are read back. Routines call this after their checks, because setting the length
    // is what makes an answer go out.
    std::memcpy(a.bytes.data(), req, kBytes);
    putWord(a.bytes.data(), 0, kAnswer);
    a.length = kBytes;
}

// A fresh answer of the order: the header, zeros after it.
uint8_t* header(const uint8_t* req, Answer& a) {
    uint8_t* out = a.bytes.data();
    // The answer buffer is reused between requests, so old bytes must be cleared.
    std::memset(out, 0, kBytes);
    putWord(out, 0, kAnswer);
    putWord(out, 1, getWord(req, 1));
    a.length = kBytes;
    return out;
}

bool isHalf(uint16_t w2) { return w2 == 1 || w2 == 2; }
// Half 1 starts at word 0, half 2 at kHalfWords. Check isHalf first: 0 would give a negative
// index.
int halfStart(uint16_t w2) { return (w2 - 1) * kHalfWords; }

}  // namespace

// An order without an entry here is unknown to the session too, which then counts it and skips the
// sensor. The sequence of entries has no effect.
const Sensor::OrderRoutine Sensor::kOrders[] = {
    {kWriteHalf, &Sensor::writeHalf},       {kWriteRow, &Sensor::writeRow},
    {kReadHalf, &Sensor::readHalf},         {kReadRow, &Sensor::readRow},
    {kDataFrame, &Sensor::dataFrame},       {kStoreEeprom, &Sensor::storeEeprom},
    {kIdentify, &Sensor::identify},         {kReadEeprom, &Sensor::readEeprom},
    {kWriteFactors, &Sensor::writeFactors}, {kWriteOffsets, &Sensor::writeOffsets},
    {kReadFactors, &Sensor::readFactors},   {kDetectOffsets, &Sensor::detectOffsets},
    {kAutoSend, &Sensor::autoSend},         {kRootStart, &Sensor::rootStart},
    {kRootBlock, &Sensor::rootBlock},       {kBaudRate, &Sensor::baudRate},
};

const Sensor::OrderRoutine* Sensor::routineOf(uint16_t order) {
    for (const OrderRoutine& r : kOrders)
        if (r.order == order) return &r;
    return nullptr;
}

bool isKnownOrder(uint16_t order) { return Sensor::routineOf(order) != nullptr; }

void Sensor::handle(const uint8_t* req, Answer& a) {
    // Length 0 is the default result, so a routine refuses a bad argument simply by returning
    // early.
    a.length = 0;
    a.newBaud = -1;
    const uint16_t order = getWord(req, 1);
    // Reads from EEPROM last for the reads of one parameter read sequence: they end with
    // any order other than a read, and after the last teach-table row.
    if (order != kReadHalf && order != kReadRow && order != kReadEeprom) eepromReads_ = false;
    if (const OrderRoutine* r = routineOf(order)) (this->*r->answer)(req, a);
    // unknown orders get no answer
}

// Changes RAM only; the values reach the EEPROM with storeEeprom. Stuck words are forced again
// after the copy, since it may have overwritten them.
void Sensor::writeHalf(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    if (!isHalf(w2)) return;
    for (int i = 0; i < kHalfWords; ++i) ram_[halfStart(w2) + i] = getWord(req, 3 + i);
    applyStuckWords();
    echo(req, a);
}

void Sensor::writeRow(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    if (w2 >= kRows) return;
    for (int i = 0; i < kRowWords; ++i) ram_[pw::row(w2) + i] = getWord(req, 3 + i);
    applyStuckWords();
    echo(req, a);
}

void Sensor::readHalf(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    if (!isHalf(w2)) return;
    const ParamImage& src = eepromReads_ ? eeprom_.params : ram_;
    uint8_t* out = header(req, a);
    putWord(out, 2, w2);
    for (int i = 0; i < kHalfWords; ++i) putWord(out, 3 + i, src[halfStart(w2) + i]);
}

void Sensor::readRow(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    if (w2 >= kRows) return;
    const ParamImage& src = eepromReads_ ? eeprom_.params : ram_;
    uint8_t* out = header(req, a);
    putWord(out, 2, w2);
    for (int i = 0; i < kRowWords; ++i) putWord(out, 3 + i, src[pw::row(w2) + i]);
    // The last row closes the sequence started by readEeprom; the next read comes from RAM again.
    // A refused row number returns earlier and leaves the source as it is.
    if (w2 == kRows - 1) eepromReads_ = false;
}

void Sensor::dataFrame(const uint8_t*, Answer& a) {
    // Each poll consumes a tick and steps the trigger stage, just like an automatic sample.
    measureFrame(a.bytes.data());
    a.length = kBytes;
}

void Sensor::storeEeprom(const uint8_t* req, Answer& a) {
    eeprom_.params = ram_;
    // A baud change made by order is kept in the EEPROM only from here on; baudRate itself touches
    // just the running index.
    eeprom_.baud = uint16_t(baud_);
    persist();
    echo(req, a);
}

// The one answer built here without the 0x00AA header: the text starts at byte 0. Short texts are
// padded with zeros, while one of full length has no terminator.
void Sensor::identify(const uint8_t*, Answer& a) {
    uint8_t* out = a.bytes.data();
    std::memset(out, 0, kBytes);
    std::memcpy(out, id_.data(), std::min<size_t>(id_.size(), kBytes));
    a.length = kBytes;
}

void Sensor::readEeprom(const uint8_t* req, Answer& a) {
    eepromReads_ = true;
    echo(req, a);
}

void Sensor::writeFactors(const uint8_t* req, Answer& a) {
    // Measurements read the factors straight from eeprom_, so they apply from the next frame
    // without storeEeprom.
    for (int c = 0; c < 3; ++c) eeprom_.cf[c] = getWord(req, 2 + c);
    persist();
    echo(req, a);
}

void Sensor::writeOffsets(const uint8_t* req, Answer& a) {
    for (int c = 0; c < 3; ++c) eeprom_.offsets[c] = getWord(req, 2 + c);
    persist();
    echo(req, a);
}

void Sensor::readFactors(const uint8_t* req, Answer& a) {
    uint8_t* out = header(req, a);
    for (int c = 0; c < 3; ++c) {
        putWord(out, 2 + c, eeprom_.cf[c]);
        putWord(out, 5 + c, eeprom_.offsets[c]);
    }
}

// The sensor measures what it sees, averaged so that noise cancels: with the receiver
// covered and the LED off that is the dark level of each channel.
void Sensor::detectOffsets(const uint8_t* req, Answer& a) {
    // Reports without storing; writeOffsets does that. The tick stays put and no noise is added,
    // so repeating the order gives the same values. With the LED off they are 12, 15 and 9.
    const Channels seen = Scene::rawClean(scene_.targetAt(tick_), lighting(triggerInputAt(tick_)));
    uint8_t* out = header(req, a);
    for (int c = 0; c < 3; ++c) putWord(out, 2 + c, uint16_t(seen[c]));
}

void Sensor::autoSend(const uint8_t* req, Answer&) {
    autoSend_ = getWord(req, 2) != 0;  // no answer either way
}

// Keeps no state, since each block carries its own address.
void Sensor::rootStart(const uint8_t* req, Answer& a) { echo(req, a); }

void Sensor::rootBlock(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    const uint16_t count = getWord(req, 3);
    // The lower bound is tested first so the subtraction cannot go negative. Data begins at word
    // 4, which limits the count. At the last table entry a count of 1 passes and 2 is refused. A
    // refused block changes nothing.
    if (w2 < kRootAddress || count == 0 || count > kWords - 4 ||
        w2 - kRootAddress + count > kRootEntries)
        return;
    for (int i = 0; i < count; ++i) eeprom_.root[w2 - kRootAddress + i] = getWord(req, 4 + i);
    persist();
    echo(req, a);
}

void Sensor::baudRate(const uint8_t* req, Answer& a) {
    const uint16_t w2 = getWord(req, 2);
    if (w2 > 4) return;
    echo(req, a);
    baud_ = w2;
    // The answer carries the new index so that the link can switch after sending the echo at the
    // old rate.
    a.newBaud = w2;
}

}  // namespace vsim
