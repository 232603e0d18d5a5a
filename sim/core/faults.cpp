#include "core/faults.h"

#include <cstdlib>
#include <sstream>

namespace vsim {

namespace {

bool parseInt(const std::string& s, int lo, int hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

const char* kindName(FaultKind k) {
    switch (k) {
        case FaultKind::Drop:
            return "drop";
        case FaultKind::Delay:
            return "delay";
        case FaultKind::Corrupt:
            return "corrupt";
        case FaultKind::Split:
            return "split";
        case FaultKind::Extra:
            return "extra";
        case FaultKind::Close:
            return "close";
        case FaultKind::Cut:
            return "cut";
    }
    return "?";
}

}  // namespace

bool parseHex(const std::string& text, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes;
    int nibble = -1;
    for (char ch : text) {
        if (ch == ' ' || ch == ':' || ch == '-') continue;
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else
            return false;
        if (nibble < 0) {
            nibble = v;
        } else {
            bytes.push_back(uint8_t(nibble << 4 | v));
            nibble = -1;
        }
    }
    if (nibble >= 0 || bytes.empty()) return false;
    out = std::move(bytes);
    return true;
}

std::string FaultRule::describe() const {
    std::ostringstream s;
    s << kindName(kind) << ' ' << (order < 0 ? std::string("any") : std::to_string(order));
    switch (kind) {
        case FaultKind::Delay:
        case FaultKind::Cut:
            s << ' ' << value;
            break;
        case FaultKind::Corrupt:
            s << ' ' << value;
            if (replace >= 0) s << ' ' << replace;
            break;
        case FaultKind::Split: {
            s << ' ';
            for (size_t i = 0; i < sizes.size(); ++i) s << (i ? "," : "") << sizes[i];
            s << ' ' << value;
            break;
        }
        case FaultKind::Extra: {
            s << ' ';
            static const char* kHex = "0123456789ABCDEF";
            for (uint8_t b : extra) s << kHex[b >> 4] << kHex[b & 15];
            break;
        }
        default:
            break;
    }
    if (when == When::Once)
        s << " once";
    else if (when == When::Every)
        s << " every " << every;
    else
        s << " always";
    return s.str();
}

bool FaultPlan::add(const std::string& text, std::string& err) {
    std::istringstream in(text);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);

    FaultRule r;
    // Trailing repetition clause.
    if (t.size() >= 2 && t[t.size() - 2] == "every") {
        if (!parseInt(t.back(), 1, 1000000, r.every)) {
            err = "every needs a count of 1 or more";
            return false;
        }
        r.when = FaultRule::When::Every;
        t.resize(t.size() - 2);
    } else if (!t.empty() && (t.back() == "once" || t.back() == "always")) {
        r.when = t.back() == "once" ? FaultRule::When::Once : FaultRule::When::Always;
        t.pop_back();
    }
    if (t.size() < 2) {
        err = "usage: KIND ORDER [ARGS] [once|always|every K]";
        return false;
    }
    const std::string& kind = t[0];
    if (t[1] == "any" || t[1] == "*")
        r.order = -1;
    else if (!parseInt(t[1], 0, 65535, r.order)) {
        err = "bad order '" + t[1] + "'";
        return false;
    }
    const size_t nargs = t.size() - 2;
    auto arg = [&](size_t i) -> const std::string& { return t[2 + i]; };

    if (kind == "drop" || kind == "close") {
        r.kind = kind == "drop" ? FaultKind::Drop : FaultKind::Close;
        if (nargs != 0) return err = kind + " takes no arguments", false;
    } else if (kind == "delay") {
        r.kind = FaultKind::Delay;
        if (nargs != 1 || !parseInt(arg(0), 0, 3600000, r.value))
            return err = "usage: delay ORDER MS", false;
    } else if (kind == "cut") {
        r.kind = FaultKind::Cut;
        if (nargs != 1 || !parseInt(arg(0), 1, 1024, r.value))
            return err = "usage: cut ORDER N (1..1024 bytes)", false;
    } else if (kind == "corrupt") {
        r.kind = FaultKind::Corrupt;
        if (nargs < 1 || nargs > 2 || !parseInt(arg(0), 0, 1023, r.value) ||
            (nargs == 2 && !parseInt(arg(1), 0, 255, r.replace)))
            return err = "usage: corrupt ORDER BYTE [VALUE]", false;
    } else if (kind == "split") {
        r.kind = FaultKind::Split;
        r.value = 20;
        if (nargs < 1 || nargs > 2 || (nargs == 2 && !parseInt(arg(1), 0, 60000, r.value)))
            return err = "usage: split ORDER N1,N2,... [GAP_MS]", false;
        std::istringstream sizes(arg(0));
        for (std::string n; std::getline(sizes, n, ',');) {
            int v;
            if (!parseInt(n, 1, 1024, v)) return err = "bad piece size '" + n + "'", false;
            r.sizes.push_back(v);
        }
        if (r.sizes.empty()) return err = "split needs piece sizes", false;
    } else if (kind == "extra") {
        r.kind = FaultKind::Extra;
        if (nargs != 1 || !parseHex(arg(0), r.extra))
            return err = "usage: extra ORDER HEXBYTES", false;
    } else {
        err = "unknown fault '" + kind + "'";
        return false;
    }
    rules_.push_back(std::move(r));
    return true;
}

bool FaultPlan::apply(int order, const Answer& answer, Reply& reply) {
    reply = Reply{};
    reply.order = order;
    reply.newBaud = answer.newBaud;
    if (answer.length == 0) return reply.newBaud >= 0;
    reply.bytes.assign(answer.bytes.begin(), answer.bytes.begin() + answer.length);
    if (silent_) {
        reply.bytes.clear();
        return true;
    }
    for (FaultRule& r : rules_) {
        if (r.spent || (r.order >= 0 && r.order != order)) continue;
        ++r.seen;
        if (r.when == FaultRule::When::Every && r.seen % r.every != 0) continue;
        if (r.when == FaultRule::When::Once) r.spent = true;
        switch (r.kind) {
            case FaultKind::Drop:
                reply.bytes.clear();
                break;
            case FaultKind::Close:
                reply.bytes.clear();
                reply.close = true;
                break;
            case FaultKind::Delay:
                reply.delayMs += r.value;
                break;
            case FaultKind::Corrupt:
                if (r.value < int(reply.bytes.size()))
                    reply.bytes[r.value] =
                        r.replace >= 0 ? uint8_t(r.replace) : uint8_t(~reply.bytes[r.value]);
                break;
            case FaultKind::Split:
                reply.pieces = r.sizes;
                reply.pieceGapMs = r.value;
                break;
            case FaultKind::Cut:
                if (r.value < int(reply.bytes.size())) reply.bytes.resize(size_t(r.value));
                break;
            case FaultKind::Extra:
                if (!reply.bytes.empty())
                    reply.bytes.insert(reply.bytes.end(), r.extra.begin(), r.extra.end());
                break;
        }
    }
    if (reply.close || reply.bytes.empty()) reply.pieces.clear();
    return true;
}

}  // namespace vsim
