// State of the parameter pages' callbacks.
#pragma once

namespace velmora {

// A cell of PARAP2_GROUPTABLE, counted from 1.
struct CellPos {
    int col;
    int row;
};

extern CellPos activCell;  // the group table's active cell as the table last reported it
extern CellPos oldCell;    // the cell whose value change was handled last

}  // namespace velmora
