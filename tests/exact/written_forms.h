#pragma once

// The written forms of numbers, laid out here without the library: the texts the library's
// number_to_text must give.

#include <string>
#include <string_view>

#include "compute/decimal_value.h"

namespace tallisk_test {

// The decimal digits of an unsigned 128-bit integer.
std::string digits_of(tallisk::uint128 value);

// The plain text of a decimal value: "-" for a non-zero negative value, the integer digits,
// and the separator with the fraction digits only when the fraction is not zero, without
// trailing zeros.
std::string plain_text(const tallisk::decimal_value& value, std::string_view separator = ".");

// The text of a double or single: `precision` significant digits rounded half to even from the
// exact binary value, in plain notation from 1E-04 up to below 10^precision and in exponent
// notation ("1.5E+20", "2E-05") outside.
std::string binary_text(double value, int precision, std::string_view separator);

}  // namespace tallisk_test
