// The wait after a wrong service password: one second after the first, doubling with every
// further wrong one up to thirty, so that trying passwords one after another at the pop-up
// takes long. A right password ends it. Pure code: the times are the caller's clock, seconds.
#pragma once

namespace velmora {

inline constexpr double kPasswordWaitFirst = 1.0;  // seconds after the first wrong password
inline constexpr double kPasswordWaitMax = 30.0;   // the longest wait

class PasswordWait {
public:
    // Seconds still to wait at `now` before a try may be checked; 0 when it may.
    double remaining(double now) const;
    // A wrong password at `now`: the next try waits, longer than the wait before.
    void wrong(double now);
    // The right password: the next wrong one waits the first wait again.
    void right();

private:
    double wait_ = 0;   // the wait after the last wrong password, 0 before any
    double until_ = 0;  // the time from which a try may be checked again
    bool pending_ = false;
};

}  // namespace velmora
