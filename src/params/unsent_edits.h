// Page values the sensor has not received: keeping the image of the sensor's set up to
// date after each read and send, and asking before anything replaces such values with the
// sensor's.
#pragma once

#include <cstdint>

namespace velmora {

// What a read of the sensor's set does with the pages.
enum class UnsentEdits {
    Ask,      // ask first when the pages hold values the sensor has not received
    Discard,  // the sensor's values replace the pages
    Keep,     // the pages keep their values; the read only tells what the sensor holds
};

// The pages' values as a parameter block (the words no page shows from the variables),
// read without changing the variables.
void PagesAsBlock(uint16_t* block);
// The pages are now what the sensor holds: at start-up, before the first read.
void NotePagesAsSensorSet();
// A read of the whole set ended well: the variables hold the sensor's set.
void NoteSensorSetRead();
// A write of pp confirmed `echoed` exchanges (the two halves, then the rows in order): the
// sensor holds those words.
void NoteSensorSetSent(int echoed);

// When the pages hold values the sensor has not received, asks in an "ATTENTION!" pop-up
// whether to discard them, naming them. Discard when nothing would be lost or the operator
// says yes; Keep on no.
UnsentEdits AskAboutUnsentEdits();

}  // namespace velmora
