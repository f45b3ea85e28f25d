#pragma once

#include <string>
#include <string_view>

#include "compute/decimal_value.h"
#include "compute/number_value.h"

namespace tallisk {

// Field texts are UTF-8 (the numeric test also reads UTF-16). The separator is the user's locale's
// decimal separator, read by the caller at every call; the number model itself keeps no state.
//
// The number grammar: leading blanks, an optional sign, digits with at most one separator
// (at least one digit), an optional exponent ("E" or "e", an optional sign, digits), trailing
// blanks. Nothing else is accepted.

// Raises 13 for a text outside the grammar, 6 when the value does not fit even at scale 0.
// Surplus digits are rounded half to even.
decimal_value text_to_decimal(std::string_view text, std::string_view separator);

// Raises 13 for a text outside the grammar, 6 beyond the largest double; a value below the
// smallest double gives 0.
double text_to_double(std::string_view text, std::string_view separator);

// True exactly when the text matches the grammar, whatever its magnitude.
bool is_numeric_text(std::string_view text, std::string_view separator) noexcept;
// The same for UTF-16 text, checked where it stands.
bool is_numeric_text(std::u16string_view text, std::u16string_view separator) noexcept;

// The double nearest to the decimal value.
double decimal_to_double(const decimal_value& value) noexcept;

// The written form of a number by its kind: plain notation for decimals and integers;
// 15 (double) or 7 (single) significant digits for the binary kinds, in exponent notation
// from 1E+15 (1E+07) up and below 1E-04 (see number_text.cpp).
std::string number_to_text(const number_value& value, std::string_view separator);

}  // namespace tallisk
