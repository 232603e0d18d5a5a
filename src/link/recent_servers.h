// The list of recent servers, "IPComboBox.cfg": records of exactly 100 bytes (the name,
// then zero bytes) each followed by a line end.
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

inline constexpr int kServerRecord = 100;    // bytes of a record without its line end
inline constexpr int kServerListRead = 100;  // most records taken from a file
inline constexpr int kServerListMax = 10;    // entries the list keeps after a commit

// Reads the records of a file's contents: the number of records is the size divided by
// 101; each record is a line of which the first 100 characters count and whose text ends
// at its first zero byte. Empty records are skipped; characters below 0x20 become '?'.
// Returns the number of names stored into `names` (at most `max`).
int ParseRecentServers(const char* data, size_t size, char names[][kServerRecord + 1], int max);

// The largest file taken: the records read at most, with "\r\n" line ends from another
// system. A larger one is no list of ours.
inline constexpr long kServerFileMaxBytes = long(kServerListRead) * (kServerRecord + 2);

// Reads the file at `path`, opened without waiting, when it is a regular file of at most
// kServerFileMaxBytes; returns the number of names, 0 when it cannot be read. `why`, when
// given, then says why (empty when nothing is there: the first start).
int ReadRecentServersFile(const char* path, char names[][kServerRecord + 1], int max,
                          std::string* why = nullptr);

// Puts `name` (cut to 100 characters) at the top of the list of `count` names: an identical
// entry further down is removed first, and entries beyond `max` are dropped. An empty name
// changes nothing. Returns the new count.
int PushRecentServer(char names[][kServerRecord + 1], int count, int max, const char* name);

// The file's contents for `count` names: per name a record of 100 bytes (the name cut to
// 100 bytes, then zero bytes) and "\n". `out` needs count * 101 bytes; returns the size.
size_t FormatRecentServers(const char names[][kServerRecord + 1], int count, char* out);

// Replaces the file at `path` whole with the records (the old file stays when anything
// fails). False when it failed; errno then says why.
bool WriteRecentServersFile(const char* path, const char names[][kServerRecord + 1], int count);

}  // namespace velmora
