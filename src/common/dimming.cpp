/*
 * A nesting count drives the guard: SetButtonsDimmed moves it and sets the listed controls to
 * match, and the two queries read it, so a control left usable can still turn a second exchange
 * away.
 */
#include "common/dimming.h"

#include "common/page_controls.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

int running;  // operations under way, nested ones included
}  // namespace

void SetButtonsDimmed(int dimmed) {
    if (dimmed != 0) {
        ++running;
    } else if (running > 0) {
        // A surplus 0 is ignored, so the count never goes negative.
        --running;
    }
    const bool dim = running > 0;
    for (const ExchangeControl& c : kExchangeControls)
        if (c.guard != WhileExchanging::Refuses) ui::setDimmed(c.id, dim);
    ui::processEvents();
}

bool ExchangeRunning() { return running > 0; }

bool RefuseWhileExchangeRuns() {
    if (running == 0) return false;
    ui::messagePopup("ATTENTION!",
                     "The sensor is busy with another operation.\n"
                     "Try again when it has ended.");
    return true;
}

}  // namespace velmora
