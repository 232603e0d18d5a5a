// The JSON the plant's broker receives: one frame, the status, the identity and the
// parameter set. Pure code, no Qt; a frame's text is written into the caller's buffer, so
// publishing a frame allocates nothing of ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "recorder/record_format.h"

namespace plant {

// A data frame as published: the record file's columns (the recorder's own values, so the
// broker and a record file can never disagree), the colour group and the trigger state.
struct PlantFrame {
    uint64_t seq;    // 1, 2, ... from the publisher's start
    int64_t timeMs;  // when the frame came, milliseconds since 1970 (UTC)
    velmora::RecordValues values;
    uint16_t group;    // colour group, 255 = none
    uint16_t trigger;  // the trigger state word (word 14): nonzero while the sensor is triggered
};

// Room for the longest frame text: every key and the largest values.
inline constexpr size_t kFrameJsonMax = 320;

// "2026-12-20T00:01:02.345Z". Returns its length (24); `out` holds at least 25 bytes.
size_t FormatIsoTime(int64_t timeMs, char* out, size_t size);
// The frame's JSON object, keys in the order of the record file's columns. Returns its
// length, 0 when it does not fit.
size_t FormatFrameJson(const PlantFrame& f, char* out, size_t size);

// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// {"state":"online","program":...,"link":...,"dropped":N,"time":...}
std::string StatusJson(bool online, const std::string& program, const std::string& link,
                       uint64_t dropped, int64_t timeMs);
// {"identification":...,"program":...,"time":...}
std::string IdentityJson(const std::string& identification, const std::string& program,
                         int64_t timeMs);
// {"time":...,"target":"RAM","parameters":{"paraPower1":500,...}}: the parameter block's
// words by the names velmora-cli verify gives them.
std::string ParametersJson(const uint16_t* words, int count, const char* target, int64_t timeMs);

// Milliseconds since 1970, UTC, from the system's clock.
int64_t NowMs();

}  // namespace plant
