#include "tests/exact/written_forms.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tallisk_test {

using tallisk::decimal_value;
using tallisk::uint128;

std::string digits_of(uint128 value) {
    if (value == 0) return "0";
    std::string digits;
    while (value != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return digits;
}

std::string plain_text(const decimal_value& value, std::string_view separator) {
    std::string digits = digits_of(value.magnitude);
    const std::size_t scale = value.scale;
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    const std::string integer = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string text = value.negative && value.magnitude != 0 ? "-" : "";
    text += integer;
    if (!fraction.empty()) {
        text += separator;
        text += fraction;
    }
    return text;
}

std::string binary_text(double value, int precision, std::string_view separator) {
    if (value == 0) return "0";
    // Every double has at most 767 significant digits, so 800 print it exactly.
    std::array<char, 1024> buffer;
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::scientific, 800);
    if (printed.ec != std::errc{}) throw std::logic_error("exact digits of a double");
    const std::string_view exact(buffer.data(),
                                 static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t e = exact.find('e');
    std::string digits = std::string(exact.substr(0, 1)) + std::string(exact.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(exact.data() + e + (exact[e + 1] == '+' ? 2 : 1), exact.data() + exact.size(),
                    exponent);

    // Half to even at the last kept digit, on the exact digits beyond it.
    const auto kept = static_cast<std::size_t>(precision);
    const bool beyond_half = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    const char next = digits[kept];
    digits.resize(kept);
    if (next > '5' || (next == '5' && (beyond_half || (digits.back() - '0') % 2 == 1))) {
        std::size_t i = kept;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    if (exponent >= precision || exponent < -4) {
        text += digits[0];
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += exponent < 0 ? "E-" : "E+";
        const std::string exponent_digits = std::to_string(std::abs(exponent));
        if (exponent_digits.size() < 2) text += '0';
        text += exponent_digits;
    } else if (exponent >= 0) {
        const auto integer_length = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < integer_length) digits.append(integer_length - digits.size(), '0');
        text += digits.substr(0, integer_length);
        if (digits.size() > integer_length) {
            text += separator;
            text += digits.substr(integer_length);
        }
    } else {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

}  // namespace tallisk_test
