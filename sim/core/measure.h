// From raw counts to the values of a data frame: offsets, calibration, colour coordinates
// by calculation mode, evaluation against the teach table, and the trigger stage that
// decides what the outputs show.
#pragma once

#include <array>
#include <cstdint>

#include "core/image.h"
#include "core/scene.h"

namespace vsim {

inline constexpr uint16_t kNoColour = 255;  // failure state of colour number and group

struct Measurement {
    Channels raw{};           // raw counts, dark level included
    Channels cal{};           // (raw - offset) * CF / 1024, 0..4095
    int x = 0, y = 0, z = 0;  // X, Y, INT (modes 0, 2) or s, i, M (modes 1, 3)
};

struct Outcome {
    uint16_t col = kNoColour;  // colour number, or the COL5 bit pattern
    uint16_t group = kNoColour;
    int16_t deltaC = -1;

    bool operator==(const Outcome&) const = default;
};

// Offsets, calibration factors and colour coordinates of one raw reading.
Measurement measure(const Channels& raw, const Triple& cf, const Triple& offsets,
                    const RootTable& root, int calcmode);

// Evaluation of a measurement against the teach-table rows below MAXCOL-No.
Outcome evaluate(const Measurement& m, const ParamImage& p);

// Distance of a measurement to the taught point of a row, as the evaluation uses it.
int rowDistance(const Measurement& m, const ParamImage& p, int row);

// The trigger stage: whether the sensor is triggered and what its outputs show.
//   CONT  never triggered; outputs follow the evaluation.
//   SELF  triggered while the evaluated colour is not colour 0; afterwards the colour
//         detected most often during the trigger holds.
//   EXT1  triggered while the input is high; afterwards the last colour holds.
//   EXT2  as EXT1, but the failure state is output while the input is low.
//   EXT3  as EXT1, but the colour detected most often holds.
//   EXT4  the transmitter is lit only while the input is high; outputs follow the
//         evaluation. Triggered while the input is high.
class TriggerStage {
public:
    struct Result {
        Outcome out;
        bool triggered = false;
        bool event = false;  // a trigger event: rising edge, or every measurement in CONT
    };

    Result step(const Outcome& current, int mode, bool input);
    void reset();

private:
    int mode_ = -1;
    bool wasTriggered_ = false;
    bool haveHeld_ = false;
    Outcome held_{};
    Outcome last_{};
    std::array<uint32_t, 256> counts_{};
    std::array<Outcome, 256> latest_{};  // the latest outcome seen for each colour number
};

}  // namespace vsim
