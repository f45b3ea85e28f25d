#pragma once

#include <string>
#include <string_view>

#include "compute/decimal_value.h"
#include "compute/number_value.h"

namespace tallisk {

// Texts are UTF-8; `separator` is the locale's decimal separator, passed at every call.
// Grammar: blanks, optional sign, digits with at most one separator (at least one digit),
// optional exponent (E or e, optional sign, digits), blanks.

// Raises 13 outside the grammar, 6 when it does not fit; surplus digits round half to even.
decimal_value text_to_decimal(std::string_view text, std::string_view separator);

// Raises 13 outside the grammar, 6 beyond the largest double; underflow gives 0.
double text_to_double(std::string_view text, std::string_view separator);

// Whether the text matches the grammar, whatever its magnitude.
bool is_numeric_text(std::string_view text, std::string_view separator) noexcept;
// The same for UTF-16, without converting.
bool is_numeric_text(std::u16string_view text, std::u16string_view separator) noexcept;

// The double nearest to the decimal value.
double decimal_to_double(const decimal_value& value) noexcept;

// Decimals and integers in plain notation; doubles (singles) to 15 (7) significant digits,
// in exponent notation from 1E+15 (1E+07) up and below 1E-04.
std::string number_to_text(const number_value& value, std::string_view separator);

}  // namespace tallisk
