// The frames that wait while the broker is away: a ring of fixed size, made once. When it
// is full the oldest frame makes room and is counted as dropped. Not thread-safe by itself:
// the publisher holds its lock around it.
#pragma once

#include <cstddef>
#include <vector>

#include "plant/plant_json.h"

namespace plant {

class FrameQueue {
public:
    explicit FrameQueue(size_t capacity) : slots_(capacity > 0 ? capacity : 1) {}

    // Adds `f` at the end; true when the oldest frame was dropped for it.
    bool push(const PlantFrame& f) {
        const bool full = size_ == slots_.size();
        if (full) pop();
        slots_[(first_ + size_) % slots_.size()] = f;
        ++size_;
        return full;
    }
    const PlantFrame& front() const { return slots_[first_]; }
    void pop() {
        first_ = (first_ + 1) % slots_.size();
        --size_;
    }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    size_t capacity() const { return slots_.size(); }

private:
    std::vector<PlantFrame> slots_;
    size_t first_ = 0, size_ = 0;
};

}  // namespace plant
