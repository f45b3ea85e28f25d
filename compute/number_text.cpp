/*
 * Writes a computation's outcome as text, in a form chosen by the type the variant holds. Decimals
 * are written from their magnitude's digits, split at the scale; doubles and singles share one
 * path that lets printf round and then lays the digits out again. Both paths drop trailing
 * fraction zeros, write the separator only when fraction digits remain, and give zero as "0"
 * without a sign.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compute/conversions.h"
#include "wide_unsigned.h"

namespace tallisk {
namespace {

std::string decimal_text(const decimal_value& value, std::string_view separator) {
    char digits[40];
    const char* digits_end = write_decimal_digits(value.magnitude, digits);
    const std::string_view all(digits, static_cast<std::size_t>(digits_end - digits));

    std::string text;
    if (value.is_zero()) return "0";
    if (value.negative) text.push_back('-');

    const std::size_t scale = value.scale;
    if (all.size() > scale) {
        text.append(all.substr(0, all.size() - scale));
    } else {
        text.push_back('0');
    }
    // Fraction digits with their leading zeros, without trailing zeros.
    std::string_view fraction = all.size() > scale ? all.substr(all.size() - scale) : all;
    // Magnitude 5 at scale 3 has one digit, so two zeros go between the separator and the 5,
    // giving 0.005.
    const std::size_t leading_zeros = scale > all.size() ? scale - all.size() : 0;
    const std::size_t last = fraction.find_last_not_of('0');
    // Magnitude 100 at scale 2 leaves only "00" and ends as "1"; at scale 0 the fraction is empty
    // and ends here too.
    if (last == std::string_view::npos) return text;
    fraction = fraction.substr(0, last + 1);
    text.append(separator);
    text.append(leading_zeros, '0');
    text.append(fraction);
    return text;
}

// Rounded to `precision` significant digits by printf (exact binary value, ties to even);
// plain from 1E-04 to below 10^precision, exponent notation outside.
std::string binary_text(double value, int precision, std::string_view separator) {
    if (value == 0.0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);

    const std::string_view printed(buffer);
    const bool negative = printed.front() == '-';
    const std::size_t e = printed.find('e');
    std::string digits;
    // Keeping only digits drops the sign and printf's own decimal point, whatever the C locale
    // makes it: 1234.5 leaves "12345", after trimming, with exponent 3.
    for (const char c : printed.substr(0, e)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    const int exponent = std::atoi(buffer + e + 1);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text;
    if (negative) text.push_back('-');
    constexpr int smallest_plain_exponent = -4;
    // The exponent is read after rounding, so at 15 digits 999999999999999.9 has already become
    // 1E+15 and takes this branch.
    if (exponent >= precision || exponent < smallest_plain_exponent) {
        text.push_back(digits[0]);
        if (digits.size() > 1) {
            text.append(separator);
            text.append(digits, 1);
        }
        char exponent_text[16];
        std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        text.append(exponent_text);
    } else if (exponent >= 0) {
        const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
        // Trimming may have removed integer zeros: 1200 leaves "12" with exponent 3, so two zeros
        // are put back.
        if (digits.size() <= integer_digits) {
            text.append(digits);
            text.append(integer_digits - digits.size(), '0');
        } else {
            text.append(digits, 0, integer_digits);
            text.append(separator);
            text.append(digits, integer_digits);
        }
    } else {
        text.push_back('0');
        text.append(separator);
        // For 0.00123 the exponent is -3, which puts two zeros before "123".
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits);
    }
    return text;
}

}  // namespace

std::string number_to_text(const number_value& value, std::string_view separator) {
    struct writer {
        std::string_view separator;
        std::string operator()(const decimal_value& v) const { return decimal_text(v, separator); }
        std::string operator()(double v) const { return binary_text(v, 15, separator); }
        // Widening to double is exact but exposes the single's binary error; seven digits hide it,
        // so 0.1f gives 0.1.
        std::string operator()(float v) const { return binary_text(v, 7, separator); }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
    };
    return std::visit(writer{separator}, value);
}

}  // namespace tallisk
