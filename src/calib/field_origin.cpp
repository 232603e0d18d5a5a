// ---- where a calibration field's value came from -------------------------------------------
#include "calib/field_origin.h"

#include "link/link_status.h"

namespace velmora {

void FieldOrigin::own() {
    known_ = true;
    attempt_ = connectionAttempts;
}

void FieldOrigin::forget() { known_ = false; }

bool FieldOrigin::isOwn() const { return known_ && attempt_ == connectionAttempts; }

}  // namespace velmora
