#include "core/measure.h"

#include <algorithm>
#include <cstdlib>

namespace vsim {

namespace {

int64_t isqrt64(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = int64_t(__builtin_sqrt(double(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

bool threeCoordinates(int calcmode) { return calcmode == 2 || calcmode == 3; }

}  // namespace

Measurement measure(const Channels& raw, const Triple& cf, const Triple& offsets,
                    const RootTable& root, int calcmode) {
    Measurement m;
    m.raw = raw;
    for (int c = 0; c < 3; ++c) {
        const int64_t net = std::max(0, raw[c] - int(offsets[c]));
        m.cal[c] = int(std::min<int64_t>(net * cf[c] / 1024, 4095));
    }
    const int r = m.cal[0], g = m.cal[1], b = m.cal[2];
    if (calcmode == 1 || calcmode == 3) {
        // s, i and M work on cube roots of the calibrated channels, taken from the table
        // the program loads: M is the lightness, s the red-green and i the green-blue
        // opponent, each shifted into its display range.
        const int cr = root[r / 16], cg = root[g / 16], cb = root[b / 16];
        m.z = std::clamp((cr + cg + cb) / 40, 0, 1200);
        m.x = std::clamp(5000 + (cr - cg) * 5 / 16, 0, 10000);
        m.y = std::clamp(2000 + (cg - cb) / 8, 0, 4000);
    } else {
        const int sum = r + g + b;
        m.z = sum / 3;
        m.x = sum ? r * 4095 / sum : 0;
        m.y = sum ? g * 4095 / sum : 0;
    }
    return m;
}

int rowDistance(const Measurement& m, const ParamImage& p, int row) {
    const uint16_t* t = &p[pw::row(row)];
    const int64_t dx = m.x - int(t[0]), dy = m.y - int(t[1]);
    int64_t d2 = dx * dx + dy * dy;
    if (threeCoordinates(p[pw::Calcmode])) {
        const int64_t dz = m.z - int(t[2]);
        d2 += dz * dz;
    }
    return int(std::min<int64_t>(isqrt64(d2), 32767));
}

Outcome evaluate(const Measurement& m, const ParamImage& p) {
    Outcome fail;  // 255, 255, -1
    if (m.z < int(p[pw::Intlim])) return fail;

    const int mode = p[pw::Evalmode];
    const bool three = threeCoordinates(p[pw::Calcmode]);
    int rows = std::min<int>(p[pw::MaxVecNo], kRows);
    if (mode == 3) rows = std::min(rows, 5);

    // Per row: colour distance, inside the colour tolerance, inside the intensity tolerance.
    int dist[kRows];
    bool colourOk[kRows], intensityOk[kRows];
    for (int r = 0; r < rows; ++r) {
        const uint16_t* t = &p[pw::row(r)];
        dist[r] = rowDistance(m, p, r);
        if (three) {
            colourOk[r] = dist[r] <= t[3];
            intensityOk[r] = true;
        } else {
            colourOk[r] = dist[r] <= t[2];
            intensityOk[r] = std::abs(m.z - int(t[3])) <= t[4];
        }
    }

    Outcome out;
    int hit = -1;
    switch (mode) {
        case 1:  // BEST HIT: the closest row among those within their tolerances
            for (int r = 0; r < rows; ++r)
                if (colourOk[r] && intensityOk[r] && (hit < 0 || dist[r] < dist[hit])) hit = r;
            break;
        case 2:  // MIN DIST: the closest row, colour tolerance ignored
            for (int r = 0; r < rows; ++r)
                if (intensityOk[r] && (hit < 0 || dist[r] < dist[hit])) hit = r;
            break;
        case 3: {  // COL5: one bit per row 0..4 within its tolerances
            uint16_t bits = 0;
            int best = -1;
            for (int r = 0; r < rows; ++r)
                if (colourOk[r] && intensityOk[r]) {
                    bits |= uint16_t(1u << r);
                    if (best < 0 || dist[r] < dist[best]) best = r;
                }
            out.col = bits;
            out.group = kNoColour;
            out.deltaC = best < 0 ? -1 : int16_t(dist[best]);
            return out;
        }
        default:  // FIRST HIT (and any unknown mode): the first row within its tolerances
            for (int r = 0; r < rows && hit < 0; ++r)
                if (colourOk[r] && intensityOk[r]) hit = r;
            if (hit < 0) {
                out.deltaC = rows > 0 ? int16_t(dist[rows - 1]) : int16_t(-1);
                return out;
            }
            break;
    }
    if (hit < 0) return fail;
    out.col = uint16_t(hit);
    out.deltaC = int16_t(dist[hit]);
    out.group = p[pw::ColorGroup] ? p[pw::row(hit) + 5] : kNoColour;
    return out;
}

void TriggerStage::reset() { *this = TriggerStage(); }

TriggerStage::Result TriggerStage::step(const Outcome& current, int mode, bool input) {
    if (mode != mode_) {  // a new trigger mode starts with nothing held
        reset();
        mode_ = mode;
    }
    Result res;
    switch (mode) {
        case 0:
            res.triggered = false;
            break;
        case 1:
            res.triggered = current.col != 0;
            break;
        default:
            res.triggered = input;
            break;
    }
    const bool rising = res.triggered && !wasTriggered_;
    const bool falling = !res.triggered && wasTriggered_;
    wasTriggered_ = res.triggered;
    res.event = mode == 0 || rising;

    const bool holdsMost = mode == 1 || mode == 4;
    if (rising) counts_.fill(0);
    if (res.triggered) {
        ++counts_[current.col & 0xFF];
        latest_[current.col & 0xFF] = current;
        last_ = current;
    }
    if (falling) {
        haveHeld_ = true;
        if (holdsMost) {
            int best = 0;
            for (int c = 1; c < 256; ++c)
                if (counts_[c] > counts_[best]) best = c;
            held_ = latest_[best];
        } else {
            held_ = last_;
        }
    }

    if (mode == 0 || mode == 5 || res.triggered) {
        res.out = current;
    } else if (mode == 3) {
        res.out = Outcome{};  // EXT2: failure state while the input is low
    } else if (haveHeld_) {
        res.out = held_;
    } else {
        // Nothing to hold yet: SELF shows what it sees (colour 0), EXT1 and EXT3 the
        // failure state.
        res.out = mode == 1 ? current : Outcome{};
    }
    return res;
}

}  // namespace vsim
