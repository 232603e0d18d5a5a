// ---- the plant's JSON: frames, status, identity, parameters ----------------------------------
#include "plant/plant_json.h"

#include <time.h>

#include <cstdio>

#include "params/param_names.h"

namespace plant {

namespace {

// The frame's keys beside the record file's columns, in their order; what a plant system
// reads them by. The values are the record line's (velmora::RecordValues).
struct FrameKey {
    const char* key;
    // Widens each value to long, signed or not, so that one "%ld" prints them all.
    long (*value)(const PlantFrame&);
};

// The array's order is the order of the keys in the text.
constexpr FrameKey kFrameKeys[] = {
    {"red", [](const PlantFrame& f) { return long(f.values.r); }},
    {"green", [](const PlantFrame& f) { return long(f.values.g); }},
    {"blue", [](const PlantFrame& f) { return long(f.values.b); }},
    {"x", [](const PlantFrame& f) { return long(f.values.x); }},
    {"y", [](const PlantFrame& f) { return long(f.values.y); }},
    {"int", [](const PlantFrame& f) { return long(f.values.intensity); }},
    {"color", [](const PlantFrame& f) { return long(f.values.col); }},
    {"deltaC", [](const PlantFrame& f) { return long(f.values.deltaC); }},
    {"temp", [](const PlantFrame& f) { return long(f.values.temp); }},
    {"group", [](const PlantFrame& f) { return long(f.group); }},
    {"trigger", [](const PlantFrame& f) { return long(f.trigger); }},
};

// The returned length sets the string's size, so a time that did not fit would give an empty
// string.
std::string isoTime(int64_t timeMs) {
    char t[32];
    return std::string(t, FormatIsoTime(timeMs, t, sizeof t));
}

}  // namespace

size_t FormatIsoTime(int64_t timeMs, char* out, size_t size) {
    int64_t secs = timeMs / 1000;
    int64_t ms = timeMs % 1000;
    // Division rounds toward zero, so times before 1970 leave a negative remainder. For -1 ms,
    // secs 0 and ms -1 become -1 and 999, which prints as 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += 1000;
        secs -= 1;
    }
    const time_t t = time_t(secs);
    struct tm u {};
    // Gives UTC, as the closing Z states, and fills the caller's struct instead of a shared static
    // one.
    gmtime_r(&t, &u);
    const int n = std::snprintf(out, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", u.tm_year + 1900,
                                u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, int(ms));
    // snprintf returns the length the full text needs, so a value of size or more means it was
    // cut; that returns 0.
    return n > 0 && size_t(n) < size ? size_t(n) : 0;
}

// `n` is the length so far, and each key is appended at that position. After a return of 0, `out`
// may hold part of an object and must not be used.
size_t FormatFrameJson(const PlantFrame& f, char* out, size_t size) {
    char when[32];
    FormatIsoTime(f.timeMs, when, sizeof when);
    int n =
        std::snprintf(out, size, "{\"seq\":%llu,\"time\":\"%s\"", (unsigned long long)f.seq, when);
    for (const FrameKey& k : kFrameKeys) {
        // A cut text can push n past size. Checking before each append keeps out + n inside the
        // buffer and stops size - n from wrapping round to a huge value.
        if (n < 0 || size_t(n) >= size) return 0;
        n += std::snprintf(out + n, size - size_t(n), ",\"%s\":%ld", k.key, k.value(f));
    }
    // Needs room for the brace and the terminator: with size 320, n may be at most 318.
    if (n < 0 || size_t(n) + 1 >= size) return 0;
    out[n++] = '}';
    out[n] = '\0';
    return size_t(n);
}

std::string JsonString(const std::string& text) {
    std::string s = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += char(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(c));
            s += esc;
        } else {
            s += char(c);
        }
    }
    return s + "\"";
}

// Only the two free texts need escaping; the state, the count and the time cannot contain quotes
// or backslashes.
std::string StatusJson(bool online, const std::string& program, const std::string& link,
                       uint64_t dropped, int64_t timeMs) {
    return std::string("{\"state\":\"") + (online ? "online" : "offline") +
           "\",\"program\":" + JsonString(program) + ",\"link\":" + JsonString(link) +
           ",\"dropped\":" + std::to_string(dropped) + ",\"time\":\"" + isoTime(timeMs) + "\"}";
}

std::string IdentityJson(const std::string& identification, const std::string& program,
                         int64_t timeMs) {
    return "{\"identification\":" + JsonString(identification) +
           ",\"program\":" + JsonString(program) + ",\"time\":\"" + isoTime(timeMs) + "\"}";
}

// `words` must hold at least `count` words, and `target` must not be null because it is turned
// into a std::string. A count of 0 gives an empty "parameters" object.
std::string ParametersJson(const uint16_t* words, int count, const char* target, int64_t timeMs) {
    std::string s = "{\"time\":\"" + isoTime(timeMs) + "\",\"target\":" + JsonString(target) +
                    ",\"parameters\":{";
    for (int w = 0; w < count; ++w) {
        char name[96];
        velmora::ParaWordVariable(w, name, sizeof name);
        if (w > 0) s += ',';
        s += JsonString(name) + ":" + std::to_string(words[w]);
    }
    return s + "}}";
}

int64_t NowMs() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Seconds are widened before the multiplication so that it cannot overflow a 32-bit type; the
    // nanoseconds are cut, not rounded, so 345678901 gives 345. This clock can be set back, so
    // later calls may return smaller values.
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace plant
