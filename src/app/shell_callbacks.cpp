/*
 * Ends the user interface when the main panel closes, lets four other panels pass over their
 * events, and registers all five handlers by name.
 */
#include "app/shell_callbacks.h"

#include "common/bindings.h"
#include "link/state.h"
#include "ui/toolkit.h"

namespace velmora {

// The end by a signal comes through here too, with panel 0, so the panel number must not matter.
int CBF_MAINP(int, int event) {
    if (event == ui::EventClose) {
        EndAcquisitionLoop();  // a running acquisition loop ends at its next test
        ui::quitUserInterface();
    }
    return 0;
}

int CBF_PARAP1(int, int) { return 0; }
int CBF_TTP(int, int) { return 0; }
int CBF_DATAP(int, int) { return 0; }
int CBF_INTERFACEP(int, int) { return 0; }

void BindShellCallbacks() {
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_MAINP", CBF_MAINP}, {"CBF_PARAP1", CBF_PARAP1},         {"CBF_TTP", CBF_TTP},
        {"CBF_DATAP", CBF_DATAP}, {"CBF_INTERFACEP", CBF_INTERFACEP},
    };
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora
