// velmora-cli watch --keep-going: riding through a glitch. Every failed turn of the live
// loop (a missing answer, an answer that is no data frame, a link that closed, an opening
// that failed) is one line on stderr and counted; a lost link is opened again; a number of
// failures in a row ends the watch.
#pragma once

#include <QString>

namespace cli {

inline constexpr long long kDefaultMaxFailures = 10;
// Between two attempts to open a lost link that fail: long enough to cost nothing while a
// sensor restarts, short enough to lose little once it is back.
inline constexpr double kReopenPause = 2.0;  // seconds

// The line that names a whole answer to the data request that is not a data frame, with its
// first four bytes; traced as a bad answer when the trace is on.
QString rejectedAnswer(const unsigned char* answer);

class KeepGoing {
public:
    explicit KeepGoing(long long maxInRow) : maxInRow_(maxInRow) {}

    // Before a request: opens the link again when it was lost, at once the first time since
    // the last frame, after kReopenPause in the event loop otherwise. False when that failed
    // (said and counted): no request this turn.
    bool linkReady();
    // After an exchange that failed: says what failed and counts it. A closed connection,
    // or a serial device that went away, is opened again next turn.
    void missed();
    // After a whole answer that is not a data frame: says so, with its first four bytes.
    void rejected(const unsigned char* answer);
    // After a frame was shown: the failures in a row start again.
    void shown() {
        inRow_ = 0;
        openedSinceFrame_ = false;
    }

    long long inRow() const { return inRow_; }
    bool givingUp() const { return inRow_ >= maxInRow_; }
    bool anyFailed() const { return missing_ + rejected_ + closed_ + failedOpenings_ > 0; }
    // "N frames, M failures (A missing answers, B rejected answers, ...)", naming only the
    // kinds that happened.
    QString summary(long long frames) const;

private:
    long long maxInRow_;
    long long inRow_ = 0;
    bool lost_ = false;              // the link closed or went away: open it again
    bool openedSinceFrame_ = false;  // an opening was tried since the last frame shown
    long long missing_ = 0, rejected_ = 0, closed_ = 0, failedOpenings_ = 0;
};

}  // namespace cli
