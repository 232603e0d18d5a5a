// The recorder page's button that opens the viewer on the page's record file.
#include "common/bindings.h"
#include "common/globals.h"
#include "ui/toolkit.h"
#include "viewer/viewer_window.h"

namespace velmora {

// Viewing reads the file and talks to no sensor, so the button works during a recording too:
// the file holds every line written so far.
int CBF_ButtonViewRecFile(int, int, int event) {
    if (event == ui::EventCommit) OpenRecordViewer(recFileName);
    return 0;
}

void BindViewerCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_ButtonViewRecFile", CBF_ButtonViewRecFile},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
}

}  // namespace velmora
