// The list of recent servers, "IPComboBox.cfg": records of exactly 100 bytes (the name,
// then zero bytes) each followed by a line end.
#pragma once

#include <cstddef>

inline constexpr int kServerRecord = 100;     // bytes of a record without its line end
inline constexpr int kServerListRead = 100;   // most records taken from a file

// Reads the records of a file's contents: the number of records is the size divided by
// 101; each record is a line of which the first 100 characters count and whose text ends
// at its first zero byte. Empty records are skipped; characters below 0x20 become '?'.
// Returns the number of names stored into `names` (at most `max`).
int ParseRecentServers(const char* data, size_t size, char names[][kServerRecord + 1], int max);

// Reads the file at `path`; returns the number of names, 0 when it cannot be read.
int ReadRecentServersFile(const char* path, char names[][kServerRecord + 1], int max);
