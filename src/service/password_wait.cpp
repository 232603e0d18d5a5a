#include "service/password_wait.h"

namespace velmora {

double PasswordWait::remaining(double now) const {
    if (!pending_ || now >= until_) return 0;
    // A clock read before the wrong password (never from a monotonic one) waits no longer
    // than the wait itself.
    const double left = until_ - now;
    return left > wait_ ? wait_ : left;
}

void PasswordWait::wrong(double now) {
    wait_ = wait_ <= 0 ? kPasswordWaitFirst : wait_ * 2;
    if (wait_ > kPasswordWaitMax) wait_ = kPasswordWaitMax;
    until_ = now + wait_;
    pending_ = true;
}

void PasswordWait::right() {
    wait_ = 0;
    until_ = 0;
    pending_ = false;
}

}  // namespace velmora
