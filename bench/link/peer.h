// The sensor's side of the benchmarks. Kept apart from the link's headers: its global
// `poll` and the C library's poll() cannot share a translation unit.
#pragma once

#include <atomic>

// Reads 36-byte requests from fd and writes back their echo (header 0x00AA) until stop.
void echoPeer(int fd, const std::atomic<bool>* stop);
