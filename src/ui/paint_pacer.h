// The pace of a live loop's drawing.
#pragma once

namespace ui {

// When to draw, for a screen that shows a new picture every `interval` seconds: at most one
// drawing per refresh on average, and one at once after a pause.
class PaintPacer {
public:
    explicit PaintPacer(double interval) : interval_(interval) {}
    bool due(double now) {  // seconds; true: draw now
        if (now < next_) return false;
        next_ = next_ + interval_ >= now ? next_ + interval_ : now + interval_;
        return true;
    }

private:
    double interval_;
    double next_ = -1e300;
};

}  // namespace ui
