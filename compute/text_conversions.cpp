#include <charconv>
#include <string>
#include <system_error>

#include "compute/conversions.h"
#include "fitting.h"
#include "number_grammar.h"
#include "compute/run_time_error.h"

namespace tallisk {
namespace {

number_text_parts parse_or_raise(std::string_view text, std::string_view separator) {
    const auto parts = parse_number_text(text, separator);
    if (!parts) throw run_time_error(error_number::type_mismatch);
    return *parts;
}

// Hands the first `keep` significant digits to the callback; of the rest, remembers only
// whether one is not zero.
struct significant_digits {
    std::int64_t total = 0;  // significant digits in the text
    std::int64_t kept = 0;
    bool nonzero_beyond = false;
};

template <typename on_digit>
significant_digits scan_digits(const number_text_parts& parts, std::int64_t keep, on_digit&& take) {
    significant_digits digits;
    for (const std::string_view run : {parts.integer_digits, parts.fraction_digits}) {
        for (const char c : run) {
            if (digits.total == 0 && c == '0') continue;
            ++digits.total;
            if (digits.kept < keep) {
                ++digits.kept;
                take(c);
            } else if (c != '0') {
                digits.nonzero_beyond = true;
            }
        }
    }
    return digits;
}

}  // namespace

bool is_numeric_text(std::string_view text, std::string_view separator) noexcept {
    return parse_number_text(text, separator).has_value();
}

bool is_numeric_text(std::u16string_view text, std::u16string_view separator) noexcept {
    return parse_number_text(text, separator).has_value();
}

decimal_value text_to_decimal(std::string_view text, std::string_view separator) {
    const number_text_parts parts = parse_or_raise(text, separator);
    // 38 digits fit 128 bits and pass the 29 digits plus rounding digit a decimal value uses.
    uint128 magnitude = 0;
    const significant_digits digits = scan_digits(
        parts, 38, [&](char c) { magnitude = magnitude * 10 + static_cast<unsigned>(c - '0'); });

    exact_result result;
    result.negative = parts.negative;
    result.magnitude = uint256::from(magnitude);
    result.scale = static_cast<std::int64_t>(parts.fraction_digits.size()) - parts.exponent -
                   (digits.total - digits.kept);
    result.inexact = digits.nonzero_beyond;
    return fit(result);
}

double text_to_double(std::string_view text, std::string_view separator) {
    const number_text_parts parts = parse_or_raise(text, separator);

    // Digits and a power of ten for from_chars. 800 digits decide any double's rounding;
    // a non-zero tail becomes one more digit so a value just above a halfway point stays above.
    constexpr std::int64_t decisive_digits = 800;
    std::string plain;
    const significant_digits digits =
        scan_digits(parts, decisive_digits, [&](char c) { plain.push_back(c); });
    if (digits.total == 0) return 0.0;
    if (digits.nonzero_beyond) plain.push_back('1');

    const std::int64_t exponent = parts.exponent -
                                  static_cast<std::int64_t>(parts.fraction_digits.size()) +
                                  (digits.total - static_cast<std::int64_t>(plain.size()));
    // Decimal exponent of the leading digit; far outside the double range the answer is known.
    const std::int64_t leading_exponent = exponent + static_cast<std::int64_t>(plain.size()) - 1;
    if (leading_exponent > 400) throw run_time_error(error_number::overflow);
    if (leading_exponent < -400) return 0.0;

    plain.push_back('e');
    plain += std::to_string(exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (leading_exponent > 0) throw run_time_error(error_number::overflow);
        return 0.0;
    }
    return parts.negative ? -value : value;
}

double decimal_to_double(const decimal_value& value) noexcept {
    // "digits e-scale", read by the correctly rounding from_chars.
    char buffer[64];
    char* end = write_decimal_digits(value.magnitude, buffer);
    *end++ = 'e';
    *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, static_cast<int>(value.scale)).ptr;
    double result = 0.0;
    std::from_chars(buffer, end, result);
    return value.negative ? -result : result;
}

}  // namespace tallisk
