// The panel toolkit: panels and controls addressed by identifier, their values and
// attributes, events to callbacks, pop-ups, event processing and a seconds timer.
//
// Controls are addressed by their unique identifier alone (MAINP_GO, TTP_TABLE, ...);
// panels by the handle that loadPanel returned. Setting a value from the program never
// raises an event; only the operator's actions do.
#pragma once

#include <QString>

class QWidget;

#include "ui/paneldef.h"

namespace ui {

// ---- events -------------------------------------------------------------------------
enum Event : int {
    EventCommit = 1,        // the operator confirmed a change or pressed a button
    EventValueChanged = 2,  // value changed by the operator (toggles, tables, rings...)
    EventLeftClick = 3,
    EventLeftDoubleClick = 4,
    EventRightClick = 5,
    EventRightDoubleClick = 6,
    EventKeyPress = 7,
    EventGotFocus = 8,
    EventLostFocus = 9,
    EventActiveCellChange = 10,  // tables: the active cell moved
    EventClose = 11,             // panels: the window's close box
    EventDiscard = 12,           // the control or panel is about to be discarded
};

using ControlCallback = int (*)(int panel, int control, int event);
using PanelCallback = int (*)(int panel, int event);

struct CallbackBinding {
    const char* name;
    ControlCallback fn;
};
struct PanelCallbackBinding {
    const char* name;
    PanelCallback fn;
};

// Attach functions to the callback names used by the panel definitions. A control
// whose callback name is not bound yet is inert (its help text still works).
void bindCallbacks(const CallbackBinding* table, int count);
void bindPanelCallbacks(const PanelCallbackBinding* table, int count);
void bindCallback(const char* name, ControlCallback fn);
void bindPanelCallback(const char* name, PanelCallback fn);

// ---- panels -------------------------------------------------------------------------
// Creates the panel `resource` of the user-interface file; parent 0 = top-level window.
// Returns the panel handle (> 0) or a negative code when the panel does not exist.
int loadPanel(int parent, int resource);  // a panel of the built-in tables; < 0: none such
void discardPanel(int panel);             // with its child panels
void setPanelPosition(int panel, int top, int left);
void showPanel(int panel);  // display (and raise) the panel
void hidePanel(int panel);
bool isPanelVisible(int panel);
void showModal(int panel);    // show as a modal pop-up; returns at once
void removeModal(int panel);  // end the modal pop-up (hides the panel)
int panelOf(int control);     // handle of the panel holding the control, 0 if none
// Resizes a window that can grow (not below its default size) and places its controls and
// pages for the new size at once, shown or not.
void setPanelSize(int panel, int width, int height);
int mainWindowHandle();               // first top-level panel loaded
QWidget* panelWidget(int panel);      // the panel's widget (for screenshots and tests)
QWidget* controlWidget(int control);  // the control's widget (for tests)

// Runs the event loop until quitUserInterface(); returns at once if already quit.
void runUserInterface();
void quitUserInterface();

// Shortcut key on a panel that fires the control's commit event ("F9" .. "F12").
void setShortcut(int control, const char* key);

// ---- values -------------------------------------------------------------------------
void setValue(int control, double v);  // numerics, rings (by value), toggles, LEDs, bars, colours
void setValue(int control, const char* text);  // strings, text boxes
inline void setValue(int control, int v) { setValue(control, double(v)); }
inline void setValue(int control, unsigned v) { setValue(control, double(v)); }
double value(int control);
int intValue(int control);
QString text(int control);
int textLength(int control);
// A numeric display that shows no number (blank) until its next setValue: for a value that
// is not known yet, where any number, 0 too, would be read as a real one. While it shows
// none, value() reads 0 and text() an empty text. Other kinds of control are left alone.
void showNoNumber(int control);
bool showsNumber(int control);  // false only for a numeric display that shows none

// ---- attributes ---------------------------------------------------------------------
void setDimmed(int control, bool dimmed);
bool isDimmed(int control);
void setVisible(int control, bool visible);
bool isVisible(int control);  // its own visibility attribute
void setLabel(int control, const char* label);
QString label(int control);
void setLabelBackground(int control, int rgb);
int labelBackground(int control);
void setValueBackground(int control, int rgb);
int valueBackground(int control);
void setButtonColor(int control, int rgb);
int buttonColor(int control);
void setOperable(int control, bool operable);  // false = display-only
bool isOperable(int control);
void setRange(int control, double minValue, double maxValue);
void setMaxTextLength(int control, int length);  // strings and passwords
void setPasswordMask(int control, char mask);    // turns a string into a password entry

// ---- rings and lists (rings, combo strings) --------------------------------------------
int itemCount(int control);
void insertItem(int control, int index, const char* label, int value);  // index -1 = end
void deleteItems(int control, int index, int count);                    // count -1 = all from index
void setItemLabel(int control, int index, const char* label);
QString itemLabel(int control, int index);
int itemValue(int control, int index);
int itemIndexOf(int control, const char* label);  // -1 when absent
void makeComboBox(int control);                   // string control gets a drop-down list

// ---- tables (rows and columns count from 1) -------------------------------------------
void setCell(int control, int col, int row, double v);
void setCell(int control, int col, int row, const char* text);
double cellValue(int control, int col, int row);
QString cellText(int control, int col, int row);
void setCellColor(int control, int col, int row, int rgb);
int cellColor(int control, int col, int row);
void setRowLabelColor(int control, int row, int rgb);
int rowLabelColor(int control, int row);
void setColumnLabel(int control, int col, const char* label);
QString columnLabel(int control, int col);
void setColumnLabelVisible(int control, int col, bool visible);
bool isColumnLabelVisible(int control, int col);
void setActiveCell(int control, int col, int row);
void activeCell(int control, int* col, int* row);
int rowCount(int control);
int columnCount(int control);

// ---- graphs -------------------------------------------------------------------------
// Plot handles are > 0. All drawing is cheap: points join a shared series per style,
// so a graph holding many points takes a new one as cheaply as an empty graph.
int plotLine(int control, const double* x, const double* y, int n, int rgb, int thickness);
// A line kept up to date in place, for an outline that follows a long recording: the line
// of this style holds `total` points afterwards (cut, or grown by these), and points
// [first, first + n) are these; a point is addressed by its index from 0, and `first` may
// be at most the number held. NaN points break the line.
void setLinePoints(int control, int first, const double* x, const double* y, int n, int total,
                   int rgb, int thickness);
int plotPoint(int control, double x, double y, int rgb);
int plotArc(int control, double x1, double y1, double x2, double y2,
            int rgb);  // full ellipse in the rectangle
int plotRectangle(int control, double x1, double y1, double x2, double y2, int lineRgb,
                  int fillRgb);
void deletePlots(int control);                // "delete all plots"
int plotCount(int control);                   // plot objects held (not points)
int pointCount(int control);                  // points held by all plots
void reservePoints(int control, int points);  // room for this many dots: adding never allocates
void setAxisRange(int control, double xMin, double xMax, double yMin, double yMax);
void setYRange(int control, double yMin, double yMax);
void axisRange(int control, double* xMin, double* xMax, double* yMin, double* yMax);
void setGraphLabel(int control, const char* label);
QString graphLabel(int control);
void setCursor(int control, double x, double y);
void cursorPosition(int control, double* x, double* y);
// Moves cursor 1 as the operator does: snaps to the nearest plotted point and raises
// the commit event. Used by the mouse handler; tests call it to drive a graph.
void dragCursorTo(int control, double x, double y);

// Strip charts
void setPointsPerScreen(int control, int points);
void plotStripChart(int control, const double* values, int count);  // interleaved traces
int stripChartTrace(int control, int trace, double* out, int max);  // visible points of a trace
void setTraceName(int control, int trace, const char* name);        // as its legend shows it

// The operator's FREEZE and PNG buttons on a graph or strip chart: a frozen graph stops
// drawing while the measurement goes on; PNG saves the graph as shown.
void offerFreezeAndExport(int control);
void setGraphFrozen(int control, bool frozen);
bool isGraphFrozen(int control);
bool saveGraphPicture(int control, const char* path);  // PNG; false when it cannot be written

// ---- run-time text controls ----------------------------------------------------------
// The font of a run-time text control that takes the panel's own font.
inline constexpr const char* kPanelFont = "";
// Creates a text message on a panel; returns its control identifier. `font` is a font
// family, or kPanelFont.
int newTextMessage(int panel, int top, int left, const char* text, const char* font, int pointSize,
                   int textRgb, int backgroundRgb /* -1 = transparent */);
void setPicture(int control, const char* imageFile);  // returns silently when unreadable

// ---- pop-ups ------------------------------------------------------------------------
enum FileSelectResult { FileNone = 0, FileExisting = 1, FileNew = 2 };

// Where pop-ups go. The program installs the dialog responder; tests install a scripted one.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void message(const QString& title, const QString& text) = 0;
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // A file to write, proposing `defaultName` in `startDir`. Returns FileNone when
    // cancelled; the chosen path otherwise.
    virtual FileSelectResult fileSelect(const QString& startDir, const QString& defaultName,
                                        const QString& filter, const QString& title,
                                        QString* path) = 0;
    // A file to load: only a file that is there can be chosen (FileExisting).
    virtual FileSelectResult fileOpen(const QString& startDir, const QString& defaultName,
                                      const QString& filter, const QString& title,
                                      QString* path) = 0;
};
void setResponder(Responder* responder);  // nullptr = real dialogs
Responder* responder();

// The pop-ups below give their Cancel answer at once while the program ends (endPopups).
void messagePopup(const char* title, const char* text);
bool confirmPopup(const char* title, const char* text);
//
// The file pop-ups start in the folder of the file chosen last in any of them; before the
// first choice in the user's own files folder (filesFolder).
//
// The file selection of a file to write, as it is chosen: FileExisting when it is there.
FileSelectResult fileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                 char* path, int pathSize);
// The file selection of a save: a file that is there already is chosen only when the
// operator agrees to replace it ("ATTENTION!" confirm); No counts as nothing chosen, and
// `path` keeps what it held.
FileSelectResult saveFileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                     char* path, int pathSize);
// The file selection of a file to load: FileExisting, or FileNone when cancelled.
FileSelectResult openFileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                     char* path, int pathSize);
// Where the files the operator makes go unless chosen otherwise: "Velmora" in the user's
// documents folder, made when first asked for; the documents folder itself, or the home
// folder, when it cannot be made. Settings stay in the program's own folder.
QString filesFolder();
// The documents folder from now on, in place of the platform's (tests); empty = the
// platform's again. Also forgets the folder chosen last.
void setDocumentsFolder(const QString& dir);
// Keeps the folder of the file chosen last in `file` (one line), so that the next run's
// dialogs start there too; reads what an earlier run kept. Empty: for this run only.
void keepLastFolderIn(const QString& file);
// The folder the next file pop-up starts in.
QString fileStartFolder();
// The program ends (a signal): every pop-up open now, dialog or menu, is answered as its
// Cancel or No and closes, and from now on none opens. Their callers carry on with that
// answer, so the event loops they run in unwind and the program can end.
void endPopups();
bool popupsEnded();

// ---- time and event processing -------------------------------------------------------
void processEvents();                   // handle what is pending, never blocks
void waitForEvents(double maxSeconds);  // block until an event arrives or the time passes
double timer();                         // monotonic seconds
void sleepSeconds(double seconds);      // pause without processing events
void setWaitCursor(bool on);

// ---- drawing in a live loop's rest ------------------------------------------------------
// A live loop asks for a frame, shows it, handles the operator's events and rests. While a
// LiveDrawing lives, the windows' drawing is kept out of the frame's cycle: the event step
// (processEventsHoldingPaints) handles input, the link and timers but holds every window's
// paint, and the rest (restDrawing) draws the graphs and windows that changed, then sleeps
// what remains. Nothing but drawing runs in the rest, and it never ends early. Modal
// pop-ups and menus paint at once as always. The sensor answers faster than a screen shows
// pictures: a rest draws only when the screen would show something new (PaintPacer), and
// what it leaves waits for the next rest that does; the graphs keep every frame's point.
class LiveDrawing {
public:
    LiveDrawing();
    ~LiveDrawing();  // draws what is still held
    LiveDrawing(const LiveDrawing&) = delete;
    LiveDrawing& operator=(const LiveDrawing&) = delete;
};
bool drawingWaitsForRest();  // a LiveDrawing lives
void processEventsHoldingPaints();
void restDrawing(double seconds);

}  // namespace ui
