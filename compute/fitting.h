#pragma once

#include <cstdint>

#include "compute/decimal_value.h"
#include "wide_unsigned.h"

namespace tallisk {

// An exact (or nearly exact) result on its way into a decimal value: magnitude * 10^-scale.
// The scale may lie outside 0..28 (typed exponents, products of two scales). `inexact` says
// that the true value lies strictly above this magnitude, by less than one unit of its last
// digit; it is only set where that digit will be dropped anyway.
struct exact_result {
    bool negative = false;
    uint256 magnitude;
    std::int64_t scale = 0;
    bool inexact = false;
};

// The fitting rule: the value is held at the largest scale from 28 down to 0 at which it,
// rounded half to even, has a magnitude of at most 2^96 - 1. Exact results that fit stay
// exact; one that does not fit even at scale 0 raises run-time error 6.
decimal_value fit(const exact_result& result);

}  // namespace tallisk
