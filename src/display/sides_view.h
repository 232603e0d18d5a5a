// The 3-sides view (P3SIDESVIEW): three projections of the colour/intensity space with the
// taught spheres as circles, and a chart of the raw R, G, B history.
#pragma once

namespace velmora {

// Per frame in calculation modes 2 and 3, visible or not: axis ranges, cursors and chart.
void ShowGraph3SidesView();
// Draws one circle per teach-table row on each projection (called by InitGraphs after it
// has deleted the projections' plots).
void DrawSidesViewCircles();

}  // namespace velmora
