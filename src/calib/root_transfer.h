// Writing the cube-root table into the sensor, after new calibration data were written.
#pragma once

namespace velmora {

// Computes the table and writes it: a start request, a 0.2 s rest, then 19 chunks, each
// echo-tested. The first bad or missing echo ends the transfer with the time-out reaction;
// the outcome is in comecho.
void Send3rdRoot();

}  // namespace velmora
