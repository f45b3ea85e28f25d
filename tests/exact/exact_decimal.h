#pragma once

// An exact reference for the decimal arithmetic, independent of the library: exact decimal
// numbers on GMP's integers of any size, and the fitting rule that turns an exact result into
// the decimal value the library must give.

#include <gmpxx.h>

#include <cstdint>
#include <optional>

#include "compute/decimal_value.h"

namespace tallisk_test {

mpz_class to_integer(tallisk::uint128 value);
// Nullopt when the value is negative or needs more than 128 bits.
std::optional<tallisk::uint128> to_uint128(const mpz_class& value);
mpz_class power_of_ten(int exponent);

// An exact decimal number of any size: (-1)^negative * magnitude / 10^scale, with
// magnitude >= 0 and scale >= 0.
struct exact_decimal {
    bool negative = false;
    mpz_class magnitude;
    int scale = 0;
};

exact_decimal exact(const tallisk::decimal_value& value);
exact_decimal exact_sum(const exact_decimal& left, const exact_decimal& right);
exact_decimal exact_negation(exact_decimal value);
exact_decimal exact_product(const exact_decimal& left, const exact_decimal& right);

// The fitting rule: (-1)^negative * numerator / denominator held at the largest scale from 28
// down to 0 whose magnitude, rounded half to even, stays at most 2^96 - 1. Nullopt when even
// scale 0 does not fit (the library raises 6 then). Numerator >= 0, denominator > 0.
std::optional<tallisk::decimal_value> fit(bool negative, const mpz_class& numerator,
                                          const mpz_class& denominator);
std::optional<tallisk::decimal_value> fit(const exact_decimal& value);
// left / right held by the fitting rule; right must not be zero.
std::optional<tallisk::decimal_value> fitted_quotient(const exact_decimal& left,
                                                      const exact_decimal& right);
// (-1)^negative * digits * 10^-scale held by the fitting rule, for a scale of either sign and
// any size, as a typed exponent gives it. Digits >= 0.
std::optional<tallisk::decimal_value> fit_scaled(bool negative, const mpz_class& digits,
                                                 std::int64_t scale);

// The value rounded half to even to an integer, when that lies in the 32-bit range.
std::optional<std::int32_t> rounded_int32(const tallisk::decimal_value& value);

}  // namespace tallisk_test
