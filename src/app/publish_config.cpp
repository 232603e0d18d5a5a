/*
 * Turns the text of a key = value settings file into a PublishConfig, or into a reason for
 * refusing it. ParsePublishConfig fills a local config line by line, checking each value as it
 * comes, and then makes the checks that need several keys together. The first problem ends the
 * parse with `why` set, false returned and `out` left as it was.
 */
#include "app/publish_config.h"

#include <cerrno>
#include <cstdlib>
#include <set>

#include "plant/broker_options.h"

namespace velmora {

namespace {

// Dropping '\r' lets files with CRLF line ends parse the same. An all-blank text returns early
// because npos is no valid start for substr.
std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A whole decimal number from lo to hi.
bool numberIn(const std::string& v, long long lo, long long hi, long long& n) {
    // Digits only: strtoll itself would also take leading blanks and a sign, such as "+5".
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoll sets errno to ERANGE on overflow but does not clear it on success, so an older error
    // would otherwise look like a bad number.
    errno = 0;
    n = std::strtoll(v.c_str(), nullptr, 10);
    return errno == 0 && n >= lo && n <= hi;
}

// A prefix the broker takes as the start of a topic to publish to.
bool usablePrefix(const std::string& p) {
    // '+' and '#' are MQTT wildcards, which a topic published to may not contain. "hall/line1"
    // passes; "/hall" and "hall/" do not.
    return !p.empty() && p.find_first_of("+#") == std::string::npos && p.front() != '/' &&
           p.back() != '/';
}

}  // namespace

bool ParsePublishConfig(const std::string& bytes, PublishConfig& out, std::string& why) {
    PublishConfig c;
    // Publishing is on unless the file says "publish = off".
    c.on = true;
    std::string broker;
    std::set<std::string> seen;
    size_t at = 0;
    // Blank and comment lines are counted too, so the number in a message is the one an editor
    // shows.
    for (int line = 1; at < bytes.size(); ++line) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        const std::string text = trimmed(bytes.substr(at, end - at));
        at = end + 1;
        if (text.empty() || text[0] == '#') continue;
        const std::string where = "line " + std::to_string(line) + ": ";
        // Only the first '=' splits, so a value may contain more of them. '#' starts a comment
        // only at the beginning of a line: "qos = 1 # x" has the value "1 # x" and is refused.
        const size_t eq = text.find('=');
        if (eq == std::string::npos) {
            why = where + "no '=' (write key = value)";
            return false;
        }
        const std::string key = trimmed(text.substr(0, eq));
        const std::string value = trimmed(text.substr(eq + 1));
        if (!seen.insert(key).second) {
            why = where + key + " is set twice";
            return false;
        }
        const std::string said = where + key + " " + value + ": ";
        long long n = 0;
        if (key == "publish") {
            if (value != "on" && value != "off") {
                why = said + "use on or off";
                return false;
            }
            c.on = value == "on";
        } else if (key == "broker") {
            // Kept as text until the loop ends, because parsing it depends on whether a cafile is
            // set, and that line may come later.
            broker = value;
            if (broker.empty()) {
                why = where + "broker: give HOST:PORT";
                return false;
            }
        } else if (key == "topic") {
            if (!usablePrefix(value)) {
                why = said +
                      "a topic prefix without '+' and '#' that neither starts nor ends "
                      "with '/'";
                return false;
            }
            c.prefix = value;
        } else if (key == "qos") {
            if (value != "0" && value != "1") {
                why = said + "use 0 or 1";
                return false;
            }
            c.qos = value[0] - '0';
        } else if (key == "queue") {
            if (!numberIn(value, 1, kPublishQueueMax, n)) {
                why =
                    said + "give a number of frames from 1 to " + std::to_string(kPublishQueueMax);
                return false;
            }
            c.queueFrames = size_t(n);
        } else if (key == "user" || key == "password_file" || key == "cafile") {
            if (value.empty()) {
                why = where + key + ": empty";
                return false;
            }
            (key == "user" ? c.user : key == "password_file" ? c.passwordFile : c.cafile) = value;
        } else {
            why = where + "unknown key '" + key + "'";
            return false;
        }
    }
    // True when exactly one of the two is given; this is refused even with publishing off.
    if (c.user.empty() != c.passwordFile.empty()) {
        why = "user and password_file go together";
        return false;
    }
    // With publishing off a broker may be absent, and one that is given is not parsed, so host and
    // port keep their defaults.
    if (c.on) {
        if (broker.empty()) {
            why = "no broker (broker = HOST:PORT)";
            return false;
        }
        std::string reason;
        if (!plant::ParseBrokerAddress(broker, !c.cafile.empty(), c.host, c.port, reason)) {
            why = "broker " + reason;
            return false;
        }
    }
    out = c;
    return true;
}

}  // namespace velmora
