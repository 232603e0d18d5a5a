// The window's sensor on the plant's MQTT broker: Publish.cfg read at start-up, the plant
// publisher (plant/publisher.h) told of every good frame of GO, of the parameter set after
// every GET from and every successful SEND to the sensor, and of the identification at a
// connection; a small indicator on the main page shows the broker's connection. The
// publisher only publishes: nothing from the broker reaches the sensor.
#pragma once

#include <string>

namespace velmora {

// Reads Publish.cfg in `dir` and, when it says so, publishes from the next identification
// on (its name makes the default topic prefix). Returns what the operator must hear of a
// file that cannot be used (publishing then stays off), else an empty text. Ends what an
// earlier start began.
std::string StartPlantPublishing(const char* dir);
// "offline" on the status topic, within a short time, and the listeners taken away.
void StopPlantPublishing();

}  // namespace velmora
