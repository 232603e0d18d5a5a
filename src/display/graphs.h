// The graphs of the data page: the R, G, B and intensity histories behind the strip charts,
// the colour plane, the teach graph with its automatic zoom and the intensity band.
//
// Per frame only the histories shift, cursors move and axis ranges change; the circles, the
// diagonal and the band are drawn by InitGraphs and InitGraphInt2 on the few events that
// change them.
#pragma once

namespace velmora {

inline constexpr int kHistorySamples = 100;                 // samples the charts show
inline constexpr int kHistoryValues = 3 * kHistorySamples;  // three traces, interleaved

extern double rawbuf[kHistoryValues];  // R, G, B of the last 100 frames, oldest first
extern double intbuf[kHistoryValues];  // INT, upper and lower band limit, oldest first

// Adds the current frame to both histories (after every decoded frame).
void InitGraphBuffers();
// A replay borrows the histories for the file's lines: it keeps the sensor's before its first
// line and puts them back after its last, so the charts show the sensor's frames again.
void KeepGraphHistories();
void RestoreGraphHistories();
// Draws the current frame into the visible graph group of the data page and, in the
// three-coordinate calculation modes, into the 3-sides view.
void ShowGraph();
// Source 3: zooms the teach graph around the taught circles and the current point.
void ShowGraphData2();
// Redraws the static content: band, diagonal, teach circles, 3-sides circles.
void InitGraphs();
// Redraws the intensity band of the selected teach-table row.
void InitGraphInt2();
// Draws the three tolerance circles of teach-table row `row` (0..30) on a graph.
void DrawToleranceCircles(int control, int row);

}  // namespace velmora
