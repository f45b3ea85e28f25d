#pragma once

#include <cstdint>

#include "compute/decimal_value.h"

namespace tallisk {

// Exact decimal arithmetic, rounded only by the fitting rule (fitting.h).
decimal_value add(const decimal_value& left, const decimal_value& right);       // raises 6
decimal_value subtract(const decimal_value& left, const decimal_value& right);  // raises 6
decimal_value multiply(const decimal_value& left, const decimal_value& right);  // raises 6
decimal_value divide(const decimal_value& left, const decimal_value& right);    // raises 11, 6

// Times -1: only the sign flips. Never fails.
decimal_value change_sign(const decimal_value& value) noexcept;

// Power in doubles. Raises 6 beyond the double range, 11 for 0 to a negative power,
// 5 for a negative base to a fractional power.
double power(const decimal_value& base, const decimal_value& exponent);
// Square and cube (exponent 2 or 3). Never fails.
double power(const decimal_value& base, int exponent);

// Angles in radians.
double square_root(double value);  // raises 5 for a negative value
double sine(double value) noexcept;
double cosine(double value) noexcept;
double tangent(double value) noexcept;

// Rounds half to even to a 32-bit integer; raises 6 outside its range.
std::int32_t decimal_to_int32(const decimal_value& value);

// On the rounded operands as 32-bit two's complement, left converted first; raise 6 when
// one does not fit.
std::int32_t bitwise_and(const decimal_value& left, const decimal_value& right);
std::int32_t bitwise_or(const decimal_value& left, const decimal_value& right);
std::int32_t bitwise_xor(const decimal_value& left, const decimal_value& right);

}  // namespace tallisk
