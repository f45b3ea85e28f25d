#pragma once

#include <cstdint>

#include "compute/decimal_value.h"
#include "wide_unsigned.h"

namespace tallisk {

// magnitude * 10^-scale on its way into a decimal value; scale may lie outside 0..28.
// `inexact`: the true value is above this by less than one unit of the (dropped) last digit.
struct exact_result {
    bool negative = false;
    uint256 magnitude;
    std::int64_t scale = 0;
    bool inexact = false;
};

// The fitting rule: round half to even at the largest scale (28 down to 0) where the
// magnitude fits 96 bits; raises 6 when it fits at none.
decimal_value fit(const exact_result& result);

}  // namespace tallisk
