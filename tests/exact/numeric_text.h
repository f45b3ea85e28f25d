#pragma once

// The number grammar read here without the library, and the exact value of a numeric text:
// leading blanks, an optional sign, digits with at most one separator (at least one digit),
// an optional exponent ("E" or "e", an optional sign, digits), trailing blanks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compute/decimal_value.h"

namespace tallisk_test {

// A text that matches the grammar, taken apart; the views point into the text.
struct numeric_text {
    bool negative = false;
    std::string_view integer_digits;
    std::string_view fraction_digits;
    bool exponent_negative = false;
    std::string_view exponent_digits;

    // The written exponent, saturated far beyond any length of digits that can occur.
    std::int64_t exponent() const;
    // The value is (-1)^negative * digits() * 10^-scale().
    std::string digits() const;
    std::int64_t scale() const;
};

// Nullopt for a text outside the grammar.
std::optional<numeric_text> match_number_grammar(std::string_view text, std::string_view separator);

// The text's value held by the fitting rule; nullopt when it does not fit even at scale 0.
std::optional<tallisk::decimal_value> fitted_value(const numeric_text& text);

}  // namespace tallisk_test
