// The connection settings of the interface page: reading and saving "ComSettings.cfg",
// showing the controls of the chosen transport, the connection attempt, the baud-rate
// change, the recent-server list and the serial port selector.
#pragma once

#include <cstddef>

#include "params/unsent_edits.h"

namespace velmora {

extern char portNumStr[32];  // TCP port as the operator typed it (portNum is its value)

// Reads "ComSettings.cfg" into the settings and the six setting controls (start-up only); a
// device path saved there goes to comDevice and DEVICE PATH, which without one shows
// comDevice as it is.
// Without the file: RS-232, port 1, 19200 for the settings; the controls keep their values.
// A file that is there but cannot be used (no regular file, too large, binary) is no link:
// the settings are those of a missing file, `trouble` (when given) says which file and line
// and that no connection was tried, and the result is false. Nothing is to be tried then
// until the operator chooses a link.
bool GetConnectionSettingsFromFile(char* trouble = nullptr, size_t troubleSize = 0);
// Shows the controls of the transport chosen on the page (RS-232: port, baud rate, CHANGE
// BAUDRATE; TCP/IP: server and port number).
void InitConnectPanel();
// Opens the chosen transport with the page's settings and identifies the sensor. The read
// that follows replaces the pages with the sensor's set; with Ask, page values the sensor has
// not received are asked about first, and kept on no (the connection is made all the same).
void TryToConnect(UnsentEdits edits = UnsentEdits::Ask);
// Replaces "ComSettings.cfg" whole with the page's settings; a failure is said in a pop-up.
// A TCP link whose port text is no port is not saved: "Invalid port number" in both status
// displays, ACCEPT dimmed.
bool SaveCommunicationSettings();  // false (and said) when nothing was written
// Tells the sensor the baud rate chosen on the page and connects again at it, asking first
// about page values the sensor has not received, as TRY TO CONNECT does.
void ChangeBaudrate();

// The server entry was committed: its text goes to the top of the recent-server list
// (at most 10 entries) and the list is rewritten to "IPComboBox.cfg".
void CommitRecentServer();

// The serial port selector lists the ports that exist, numbered as `comport` counts them.
// It is refilled whenever the interface page is shown, whenever the operator opens its
// list and at every connection attempt, so a port plugged in or pulled out meanwhile shows
// up or goes. A selected number whose port is gone stays selectable, marked "(none)", so a
// saved setting is not lost. The device line under it says which device the selected
// number is and what the system tells about it, or that no device has the number. The
// DEVICE PATH list is refilled with it, with the stable /dev/serial/by-id names there are
// now; what the field holds stays.
void RefreshComPortList();
// The device line for the number selected now (after the operator picked another).
void ShowComPortDevice();
// Hooks the refills above to the page and the selector; called at start-up after the
// panels are loaded.
void InitComPortSelector();

}  // namespace velmora
