// Whether an edit field of the calibration pages holds a value of the sensor now connected:
// one it gave (read, detected, or computed from its frames) or one the operator typed for
// it. A value of any other origin reaches the sensor's EEPROM only when the operator asks
// for it (SEND, or a question that names it). Every connection attempt may reach another
// sensor, so a value counts only under the attempt it came with.
#pragma once

#include <cstdint>

namespace velmora {

class FieldOrigin {
public:
    void own();     // the field now holds a value of the sensor connected
    void forget();  // the field holds nobody's value (the page's start-up value)
    bool isOwn() const;

private:
    bool known_ = false;
    uint32_t attempt_ = 0;  // connectionAttempts when the value came
};

}  // namespace velmora
