// The cube-root table the sensor uses for its s, i, M coordinates, and how it is cut into
// frames for the transfer. Pure code.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr uint16_t kRootAddress = 5888;  // 0x1700, where the table lives in the sensor
inline constexpr int kRootChunkEntries = 14;    // entries behind address and count in a frame
inline constexpr int kRootChunks = 19;          // 18 full frames and one of 4 carry 256 entries

// Fills data3rdRoot: entry i is (16 i) to the power of the double nearest one third, times
// 1000, truncated. That exponent is a hair below 1/3, so the perfect cubes 64, 512 and 1728
// come out as 3999, 7999 and 11999 -- the values the sensor's firmware was built against.
void Calc3rdRoot();

// Number of entries chunk k (0 .. kRootChunks - 1) carries: 14, the last one 4.
int RootChunkCount(int k);

}  // namespace velmora
