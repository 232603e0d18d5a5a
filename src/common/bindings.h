// Each subsystem attaches its callbacks to the names the panel tables use; the program
// calls them all at start-up (app/bindings.h).
#pragma once

namespace velmora {

// One per subsystem, each in that subsystem's callbacks file.
void BindShellCallbacks();       // app/shell_callbacks.cpp
void BindNavigationCallbacks();  // app/nav_callbacks.cpp: tab buttons, password pop-up
void BindLinkCallbacks();        // link/callbacks.cpp: transfer buttons, interface page
void BindParamCallbacks();       // params/callbacks.cpp: parameter pages
void BindDisplayCallbacks();     // display/callbacks.cpp: data page, big windows
void BindGraphPanelCallbacks();  // display/graph_panel.cpp: recorded-signal graphs (GRAPHP)
void BindSidesViewCallbacks();   // display/sides_view.cpp: the 3-sides view window
void BindTeachCallbacks();       // teach/teach_callbacks.cpp: colour teach table page
void BindRecorderCallbacks();    // recorder/recorder_callbacks.cpp: the data recorder page
void BindAssistCallbacks();      // assist/assist_callbacks.cpp: the two teach assistants
void BindCalibCallbacks();       // calib/calib_callbacks.cpp: both calibration pages
void BindViewerCallbacks();      // viewer/viewer_callbacks.cpp: the record-file viewer's button

}  // namespace velmora
