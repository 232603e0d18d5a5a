// The live graphs of the data page and the 3-sides view, one line each: what its axes show,
// whether its menu offers FREEZE and PNG export, whether it holds the teach table's drawing
// (circles, band) and whether it is one of the 3-sides view's projections. Start-up, the
// graph updates, the mode routines and the teach table read it.
#pragma once

#include "ui/panels/ids.h"

namespace velmora {

// The coordinates on a plane's axes: 0 = X (s), 1 = Y (i), 2 = INT (M).
inline constexpr int kNoAxis = -1;  // a strip chart or the band: no coordinate plane

// The 3-sides view's graphs offer FREEZE and PNG export when this is true.
inline constexpr bool kSidesViewFreeze = false;

struct LiveGraph {
    int control;
    int x, y;         // coordinates on the horizontal and vertical axis, kNoAxis for none
    bool freeze;      // FREEZE and PNG export in its menu
    bool teachDrawn;  // holds circles or the band drawn from the teach table
    bool sidesView;   // a projection of the 3-sides view (in the order X/Y, X/INT, Y/INT)
};

inline constexpr LiveGraph kLiveGraphs[] = {
    {DATAP_CHART_RGB, kNoAxis, kNoAxis, true, false, false},
    {DATAP_GRAPH_XY, 0, 1, true, true, false},
    {DATAP_CHART_INT, kNoAxis, kNoAxis, true, false, false},
    {DATAP_GRAPH_TEACH, 0, 1, true, true, false},
    {DATAP_GRAPH_INTBAND, kNoAxis, kNoAxis, false, true, false},
    {P3SIDESVIEW_GRAPH_XY, 0, 1, kSidesViewFreeze, true, true},
    {P3SIDESVIEW_GRAPH_XINT, 0, 2, kSidesViewFreeze, true, true},
    {P3SIDESVIEW_GRAPH_YINT, 1, 2, kSidesViewFreeze, true, true},
};

inline constexpr bool IsPlane(const LiveGraph& g) { return g.x != kNoAxis; }

}  // namespace velmora
