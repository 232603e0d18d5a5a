/*
 * Hands what the sensor said to one installed set of callbacks, all null at first. Installing a
 * set replaces the previous one whole, and a Tell function whose callback is null does nothing.
 */
#include "link/sensor_events.h"

#include "common/globals.h"
#include "link/ident_text.h"
#include "link/sensor_commands.h"
#include "params/block.h"
#include "params/variables.h"

namespace velmora {

namespace {
SensorEvents g_events;
}  // namespace

void SetSensorEvents(const SensorEvents& events) { g_events = events; }
SensorEvents InstalledSensorEvents() { return g_events; }

void TellFrame() {
    if (g_events.frame) g_events.frame();
}

void TellParameters() {
    if (!g_events.parameters) return;
    // Lives only during this call: a listener that needs the words later must copy them.
    uint16_t words[kParaBlockWords];
    PackParaVars(words);
    g_events.parameters(words, kParaBlockWords, target == uint16_t(EEPROM) ? "EEPROM" : "RAM");
}

void TellIdentified() {
    if (!g_events.identified) return;
    char text[kIdentBytes + 1];
    FormatIdentification(reinterpret_cast<const unsigned char*>(version), kIdentBytes, text);
    g_events.identified(text);
}

}  // namespace velmora
