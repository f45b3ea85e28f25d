#pragma once

#include <cstdint>

namespace tallisk {

// The pseudo-random generator behind the Random keys.
//
// A seed is stirred into the state instead of replacing it: the clock's seconds, the seed of
// every click, can be the same for two clicks in a row, and each click must still draw a new
// value.
class random_draw {
public:
    // Mixes the bits of `seed` into the state.
    void reseed(float seed) noexcept;

    // The next value, from 0 up to but not including 1, exact at single precision.
    float next_unit() noexcept;

private:
    // Advances the state by one step and returns 64 well-mixed bits of it.
    std::uint64_t next_bits() noexcept;

    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace tallisk
