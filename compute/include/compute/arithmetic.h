#pragma once

#include <cstdint>

#include "compute/decimal_value.h"

namespace tallisk {

// Exact decimal arithmetic: the exact outcome is held by the fitting rule (fitting.h), so
// digits are lost only where the outcome cannot be held at 28 fraction digits in 96 bits.
decimal_value add(const decimal_value& left, const decimal_value& right);       // raises 6
decimal_value subtract(const decimal_value& left, const decimal_value& right);  // raises 6
decimal_value multiply(const decimal_value& left, const decimal_value& right);  // raises 6
decimal_value divide(const decimal_value& left, const decimal_value& right);    // raises 11, 6

// Multiplication by the integer -1: the sign flips, magnitude and scale stay. Never fails.
decimal_value change_sign(const decimal_value& value) noexcept;

// Power in doubles: both operands go through decimal_to_double. Raises 6 beyond the double
// range, 11 for a zero base with a negative exponent, 5 for a negative base with an exponent
// that is not a whole number.
double power(const decimal_value& base, const decimal_value& exponent);
// Power with the exact integer exponent 2 or 3 (square and cube). Never fails.
double power(const decimal_value& base, int exponent);

// The double functions of the operand and result buttons; angles in radians.
double square_root(double value);  // raises 5 for a negative value
double sine(double value) noexcept;
double cosine(double value) noexcept;
double tangent(double value) noexcept;

// Rounds half to even to a 32-bit integer; raises 6 outside its range.
std::int32_t decimal_to_int32(const decimal_value& value);

// Bitwise operations on the 32-bit two's complement patterns of the rounded operands,
// the left one converted first. Raise 6 when an operand does not fit.
std::int32_t bitwise_and(const decimal_value& left, const decimal_value& right);
std::int32_t bitwise_or(const decimal_value& left, const decimal_value& right);
std::int32_t bitwise_xor(const decimal_value& left, const decimal_value& right);

}  // namespace tallisk
