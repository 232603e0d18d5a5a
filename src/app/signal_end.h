// Ending the window program by a signal, as closing its main window ends it.
#pragma once

class QObject;

namespace velmora {

// SIGTERM (the end of a desktop session, a service manager), SIGINT and SIGHUP end the
// program the way closing its main window does: an acquisition, a recording or a
// measurement stops at its next step, the event loop ends and the shutdown runs, so the
// program exits normally. Whatever is open then: a pop-up waiting for the operator (even
// one shown before the main event loop runs) is answered as its Cancel and no other opens,
// so the loops it was shown from unwind instead of holding the end until somebody clicks.
// The signal itself only writes a byte to a pipe; the rest runs in the event loop, which
// `owner` (the application) lives as long as.
void EndOnSignals(QObject& owner);

}  // namespace velmora
