// Static descriptions of panels and controls: the program's user-interface file.
// Each panel lives in src/ui/panels/<panel>.cpp as a table of ControlDef entries.
#pragma once

#include <cstdint>

namespace ui {

enum class Kind : uint8_t {
    CommandButton,   // push button; commit on click; colour via setButtonColor
    ToggleButton,    // on/off button; value 0/1; value changed + commit on toggle
    Numeric,         // editable integer (or double with `decimals`) with range
    NumericDisplay,  // display-only number (indicator)
    Ring,            // drop-down list of items, each with a label and a value
    Slider,          // horizontal slider with its number beside it
    Switch,          // binary switch, value 0/1
    RadioButton,     // single round button, value 0/1
    String,          // single-line text entry
    StringDisplay,   // display-only single-line text
    TextBox,         // multi-line text, display-only
    Password,        // text entry shown masked
    ComboString,     // text entry with a drop-down list of recent entries
    Bar,             // vertical bar indicator (range min..max)
    Led,             // round lamp; value 0 off, else on
    ColorField,      // rectangle painted in a colour (value = 0xRRGGBB)
    ColorNumeric,    // colour chooser; value = 0xRRGGBB
    Table,           // grid of cells; numeric cells unless `textCells`
    Graph,           // XY graph with cursor 1
    StripChart,      // scrolling chart with several traces
    Picture,         // image
    TextMessage,     // static text
    Decoration,      // coloured frame / static element
};

// How a control, or a page inside a window, takes the room its window has beyond the default
// size. The extra width goes to the stretches of the panel that growing controls cover,
// shared evenly; the extra height likewise, within the column of growing controls (and with
// the growing controls beside those: a grid of graphs grows alike); pages side by side in a
// window each take all of it. Every other control keeps its size and moves with the room
// around it: one right of or below a growing control moves with its edge, one beside a
// growing stretch keeps its place in it.
enum Grow : uint8_t {
    GrowNone = 0,
    GrowX = 1,  // takes extra width
    GrowY = 2,  // takes extra height
    GrowXY = GrowX | GrowY,
    StretchX = 4,   // as wide as the stretch it spans has become, taking none of its own
    ScaleText = 8,  // its text scales with its size (the big read-outs)
};

struct RingItem {
    const char* label;
    int value;
};

struct ControlDef {
    int id;            // unique identifier, e.g. MAINP_GO
    const char* name;  // identifier as text, e.g. "MAINP_GO"
    Kind kind;
    const char* label;  // label shown beside or on the control ("" for none)
    int top, left, width, height;
    const char* callback;   // name of the control callback, nullptr for none
    const char* helpTitle;  // title of the help pop-up, nullptr for no help
    const char* helpText;   // help text shown on right click
    double minValue = 0, maxValue = 65535, initial = 0;
    int decimals = 0;                 // Numeric / NumericDisplay: digits after the point
    const RingItem* items = nullptr;  // Ring: items
    int itemCount = 0;
    int rows = 0, cols = 0;                     // Table: size; StripChart: cols = traces
    const char* const* columnLabels = nullptr;  // Table: cols labels; Graph: axis titles x,y
    bool textCells = false;                     // Table: text cells instead of numeric
    int firstRowNumber = 1;              // Table: the number the first numbered row is labelled
    const char* leadRowLabel = nullptr;  // Table: label of a first row that is not numbered
    const char* text = nullptr;          // String/TextMessage/Picture: initial text or image file
    bool digitsOnly = false;             // String: takes only digits naming a number of the range
    int color = -1;    // Led on-colour, Decoration / ColorField colour, button colour
    int fontSize = 0;  // 0 = default
    bool visible = true;
    bool dimmed = false;
    bool noNumber = false;             // NumericDisplay: shows no number until its first value
    const int* traceColors = nullptr;  // StripChart: colour of each trace
    const char* const* traceNames = nullptr;  // StripChart: name of each trace, for its legend
    uint8_t grow = GrowNone;                  // Grow flags: how it takes the window's extra room

    // Chainable setters for the panel tables: CTL(...).cb("CBF_X").help(kInfo, "...").
    ControlDef cb(const char* c) const {
        auto d = *this;
        d.callback = c;
        return d;
    }
    ControlDef help(const char* title, const char* t) const {
        auto d = *this;
        d.helpTitle = title;
        d.helpText = t;
        return d;
    }
    ControlDef range(double lo, double hi, double init = 0) const {
        auto d = *this;
        d.minValue = lo;
        d.maxValue = hi;
        d.initial = init;
        return d;
    }
    ControlDef init(double v) const {
        auto d = *this;
        d.initial = v;
        return d;
    }
    ControlDef dec(int digits) const {
        auto d = *this;
        d.decimals = digits;
        return d;
    }
    ControlDef ring(const RingItem* it, int n) const {
        auto d = *this;
        d.items = it;
        d.itemCount = n;
        return d;
    }
    ControlDef table(int r, int c, const char* const* labels, bool text = false) const {
        auto d = *this;
        d.rows = r;
        d.cols = c;
        d.columnLabels = labels;
        d.textCells = text;
        return d;
    }
    // Labels the rows first, first + 1, ...; with `lead`, the first row is labelled `lead`
    // and the numbering starts at the second row.
    ControlDef rowNumbers(int first, const char* lead = nullptr) const {
        auto d = *this;
        d.firstRowNumber = first;
        d.leadRowLabel = lead;
        return d;
    }
    ControlDef axes(const char* const* titles) const {
        auto d = *this;
        d.columnLabels = titles;
        return d;
    }
    ControlDef traces(int n, const int* colors, const char* const* names = nullptr) const {
        auto d = *this;
        d.cols = n;
        d.traceColors = colors;
        d.traceNames = names;
        return d;
    }
    ControlDef txt(const char* t) const {
        auto d = *this;
        d.text = t;
        return d;
    }
    // A text field for a whole number lo..hi: the operator can type digits only, and no
    // more of them than make a number of the range.
    ControlDef wholeNumber(int lo, int hi) const {
        auto d = range(lo, hi);
        d.digitsOnly = true;
        return d;
    }
    ControlDef col(int rgb) const {
        auto d = *this;
        d.color = rgb;
        return d;
    }
    ControlDef font(int px) const {
        auto d = *this;
        d.fontSize = px;
        return d;
    }
    ControlDef hidden() const {
        auto d = *this;
        d.visible = false;
        return d;
    }
    ControlDef dimmedAtStart() const {
        auto d = *this;
        d.dimmed = true;
        return d;
    }
    ControlDef grows(int how) const {
        auto d = *this;
        d.grow = uint8_t(how);
        return d;
    }
    ControlDef noNumberAtStart() const {
        auto d = *this;
        d.noNumber = true;
        return d;
    }
};

inline ControlDef ctl(int id, const char* name, Kind kind, const char* label, int top, int left,
                      int width, int height) {
    ControlDef d{};
    d.id = id;
    d.name = name;
    d.kind = kind;
    d.label = label;
    d.top = top;
    d.left = left;
    d.width = width;
    d.height = height;
    return d;
}

struct PanelDef {
    int resource;       // resource number of the panel
    const char* name;   // e.g. "MAINP"
    const char* title;  // window title
    int width, height;
    const char* callback;  // panel callback name, nullptr for none
    const ControlDef* controls;
    int controlCount;
    bool topLevel;  // a window of its own (not placed inside the main panel)
    // Grow flags. A window with them can be resized (never below its default size); a page
    // with them takes its share of the room its window gains, like a growing control.
    int grow = GrowNone;
};

#define CTL(id, kind, label, top, left, w, h) \
    ::ui::ctl(id, #id, ::ui::Kind::kind, label, top, left, w, h)

// Every panel of the program, in no particular order.
const PanelDef* findPanelDef(int resource);
int panelDefCount();
const PanelDef* panelDefAt(int index);

}  // namespace ui
