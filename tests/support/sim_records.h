// What the simulator program itself records, read back for a test that checks a program at
// the sensor's side rather than through the program's own routines: the request log
// (velmora-sim --request-log FILE: every complete request with the sensor's answer) and
// its parameter words at its own offsets (the control command "dump ram|eeprom").
//
// Plain C++, no Qt: the command line's tests use it too.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_process.h"

namespace test {

using SimWords = std::vector<long>;

// One line of the request log.
struct SimExchange {
    SimWords request;  // the 18 words as the simulator took them
    SimWords answer;   // the sensor's answer before any fault, empty when it gave none
    int order() const { return request.size() > 1 ? int(request[1]) : -1; }
};

inline SimWords wordsOfText(const std::string& text) {
    std::istringstream in(text);
    SimWords w;
    for (long v; in >> v;) w.push_back(v);
    return w;
}

// The whole request log, line by line; a line not yet ended is left out.
inline std::vector<SimExchange> readRequestLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<SimExchange> log;
    std::string text = all.str();
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = text.substr(at, nl - at);
        const size_t colon = line.find(" :");
        if (colon == std::string::npos) continue;
        log.push_back({wordsOfText(line.substr(0, colon)), wordsOfText(line.substr(colon + 2))});
    }
    return log;
}

// The number of complete lines in the request log so far.
inline size_t requestLogLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    size_t n = 0;
    for (char c; in.get(c);) n += c == '\n';
    return n;
}

// The data frames (answers to order 5) among log lines [from, to).
inline std::vector<SimWords> dataFrames(const std::vector<SimExchange>& log, size_t from,
                                        size_t to = SIZE_MAX) {
    std::vector<SimWords> frames;
    for (size_t i = from; i < log.size() && i < to; ++i)
        if (log[i].order() == 5 && !log[i].answer.empty()) frames.push_back(log[i].answer);
    return frames;
}

// `count` parameter words of the simulator's RAM or EEPROM ("ram", "eeprom") from `first`
// on, at the sensor's own offsets; empty when the simulator refused or did not answer.
inline SimWords simParameterWords(SimProcess& sim, const std::string& memory, int first = 0,
                                  int count = 247) {
    const std::string reply =
        sim.control("dump " + memory + " " + std::to_string(first) + " " + std::to_string(count));
    if (reply.rfind("ok", 0) != 0) return {};
    return wordsOfText(reply.substr(2));
}

}  // namespace test
