#include "tests/exact/numeric_text.h"

#include <gmpxx.h>

#include <algorithm>

#include "tests/exact/exact_decimal.h"

namespace tallisk_test {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::int64_t numeric_text::exponent() const {
    constexpr std::int64_t saturation = std::int64_t{1} << 50;
    std::int64_t value = 0;
    for (const char c : exponent_digits) value = std::min(saturation, value * 10 + (c - '0'));
    return exponent_negative ? -value : value;
}

std::string numeric_text::digits() const {
    std::string all(integer_digits);
    all += fraction_digits;
    return all;
}

std::int64_t numeric_text::scale() const {
    return static_cast<std::int64_t>(fraction_digits.size()) - exponent();
}

std::optional<numeric_text> match_number_grammar(std::string_view text,
                                                 std::string_view separator) {
    numeric_text match;
    std::size_t at = 0;
    const auto take_digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && is_digit(text[at])) ++at;
        return text.substr(start, at - start);
    };
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        match.negative = text[at++] == '-';
    match.integer_digits = take_digits();
    if (!separator.empty() && text.substr(at).starts_with(separator)) {
        at += separator.size();
        match.fraction_digits = take_digits();
    }
    if (match.integer_digits.empty() && match.fraction_digits.empty()) return std::nullopt;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            match.exponent_negative = text[at++] == '-';
        match.exponent_digits = take_digits();
        if (match.exponent_digits.empty()) return std::nullopt;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size()) return std::nullopt;
    return match;
}

std::optional<tallisk::decimal_value> fitted_value(const numeric_text& text) {
    return fit_scaled(text.negative, mpz_class(text.digits(), 10), text.scale());
}

}  // namespace tallisk_test
