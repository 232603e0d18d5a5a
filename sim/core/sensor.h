// The simulated sensor: answers one complete 36-byte request at a time, keeps RAM and
// EEPROM, measures the scene and runs the automatic sending. Pure code, no I/O apart from
// the optional EEPROM file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/image.h"
#include "core/measure.h"
#include "core/scene.h"
#include "protocol/frame.h"

namespace vsim {

// The orders the sensor knows (shared with the program).
using Order = frame::Order;
using enum frame::Order;

bool isKnownOrder(uint16_t order);

// The sensor's answer to one request, before any fault is applied.
struct Answer {
    std::array<uint8_t, frame::kBytes> bytes{};
    int length = 0;    // 0: the order gets no answer
    int newBaud = -1;  // baud-rate index to switch to once the answer is out
};

class Sensor {
public:
    static constexpr const char* kDefaultId = "VELMORA SENSOR SIMULATOR V1.0";
    static constexpr int kDefaultTemperature = 31;

    // A sensor fresh from the factory; with a path, the EEPROM lives in that file: it is
    // loaded when it exists (RAM then starts as a copy of it) and rewritten on every
    // EEPROM write. `err` reports a file that could not be used.
    explicit Sensor(const std::string& eepromPath = {});

    static Eeprom factoryEeprom();

    // Answers one complete request (36 bytes starting with the sync word).
    void handle(const uint8_t* request, Answer& answer);

    // One measurement of the automatic sending. True, with the frame in `answer`, when it
    // falls on a trigger event and automatic sending is on.
    bool autoSample(Answer& answer);

    // The peer went away or a new one arrived: forget per-conversation state.
    void resetConversation() { eepromReads_ = false; }

    // State reachable from the control channel and from tests.
    Scene& scene() { return scene_; }
    const ParamImage& ram() const { return ram_; }
    ParamImage& ram() { return ram_; }
    const Eeprom& eeprom() const { return eeprom_; }
    bool autoSending() const { return autoSend_; }
    bool readsFromEeprom() const { return eepromReads_; }
    int baudIndex() const { return baud_; }
    void setBaudIndex(int index) { baud_ = index; }
    uint64_t tick() const { return tick_; }
    void setTick(uint64_t t) { tick_ = t; }
    void setTriggerInput(bool level) { input_ = level, inputCycle_ = 0; }
    void setTriggerCycle(int measurements) { inputCycle_ = measurements < 0 ? 0 : measurements; }
    bool triggerInputAt(uint64_t tick) const;
    int triggerCycle() const { return inputCycle_; }
    void setTemperature(int t) { temperature_ = t; }
    int temperature() const { return temperature_; }
    // Word 1 of the automatic frames. The answers to order 5 always carry 5 there; what a
    // sensor puts into the frames it sends on its own is its own affair.
    void setAutoOrderWord(uint16_t word) { autoOrderWord_ = word; }
    uint16_t autoOrderWord() const { return autoOrderWord_; }
    void setIdentification(const std::string& text) { id_ = text.substr(0, frame::kBytes); }
    // A stuck RAM word (a fault of the sensor's memory): parameter word `word` holds
    // `value` from now on, whatever orders 1 and 2 write to it. A negative value frees it.
    void setStuckWord(int word, int value);
    const std::array<int, kParamWords>& stuckWords() const { return stuck_; }
    const std::string& identification() const { return id_; }
    const std::string& eepromPath() const { return path_; }
    const std::string& lastError() const { return error_; }

    // Builds the data frame of the next measurement (order-5 answer layout).
    void measureFrame(uint8_t* out, bool* event = nullptr);

    // The routine that answers an order, or null for an order the sensor does not know.
    struct OrderRoutine {
        uint16_t order;
        void (Sensor::*answer)(const uint8_t* request, Answer& answer);
    };
    static const OrderRoutine* routineOf(uint16_t order);

private:
    static const OrderRoutine kOrders[];
    void writeHalf(const uint8_t* req, Answer& a);
    void writeRow(const uint8_t* req, Answer& a);
    void readHalf(const uint8_t* req, Answer& a);
    void readRow(const uint8_t* req, Answer& a);
    void dataFrame(const uint8_t* req, Answer& a);
    void storeEeprom(const uint8_t* req, Answer& a);
    void identify(const uint8_t* req, Answer& a);
    void readEeprom(const uint8_t* req, Answer& a);
    void writeFactors(const uint8_t* req, Answer& a);
    void writeOffsets(const uint8_t* req, Answer& a);
    void readFactors(const uint8_t* req, Answer& a);
    void detectOffsets(const uint8_t* req, Answer& a);
    void autoSend(const uint8_t* req, Answer& a);
    void rootStart(const uint8_t* req, Answer& a);
    void rootBlock(const uint8_t* req, Answer& a);
    void baudRate(const uint8_t* req, Answer& a);

    void persist();
    void applyStuckWords();
    Lighting lighting(bool input) const;

    ParamImage ram_{};
    Eeprom eeprom_{};
    std::string path_;
    std::string error_;
    std::string id_ = kDefaultId;
    Scene scene_;
    TriggerStage trigger_;
    uint64_t tick_ = 0;
    int baud_ = 1;
    int temperature_ = kDefaultTemperature;
    uint16_t autoOrderWord_ = kDataFrame;
    bool input_ = false;
    int inputCycle_ = 0;
    bool autoSend_ = false;
    bool eepromReads_ = false;
    std::array<int, kParamWords> stuck_{};  // -1: free (filled by the constructor)
};

}  // namespace vsim
