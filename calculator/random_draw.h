#pragma once

#include <cstdint>

namespace tallisk {

// The Random keys' generator. Seeds are mixed in rather than replacing the state: the clock's
// seconds, the seed of every click, repeat within a second, yet each click must draw anew.
class random_draw {
public:
    void reseed(float seed) noexcept;

    // In [0, 1), exact at single precision.
    float next_unit() noexcept;

private:
    // One step; 64 well-mixed bits.
    std::uint64_t next_bits() noexcept;

    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace tallisk
