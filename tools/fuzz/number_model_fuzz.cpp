// Fuzz entry over the number model: the conversions between text and numbers, the arithmetic
// and the operations built on them.
//
// An input is one byte that chooses the operation, one byte that chooses the decimal separator,
// then the A text, a tab and the B text. Every outcome is checked against a plain reference
// computation kept in this file (exact arithmetic on digit strings and wide integers, the
// standard library's exact binary <-> text conversions) and against algebraic invariants. A
// broken check prints what broke and traps, so libFuzzer and the replay test both stop on it.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "arithmetic.h"
#include "conversions.h"
#include "decimal_value.h"
#include "number_value.h"
#include "operations.h"
#include "run_time_error.h"

namespace {

using tallisk::decimal_value;
using tallisk::number_value;
using tallisk::uint128;
namespace error_number = tallisk::error_number;

// The input being checked, for the report of a broken check.
struct current_input {
    std::string_view a_text;
    std::string_view b_text;
    std::string_view separator;
    unsigned selector = 0;
} current;

void print_text(const char* label, std::string_view text) {
    constexpr std::size_t shown = 200;
    std::fprintf(stderr, "  %s (%zu bytes): \"", label, text.size());
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fputs(text.size() > shown ? "\"...\n" : "\"\n", stderr);
}

[[noreturn]] void broken(const char* check, int line) {
    std::fprintf(stderr, "number model check failed at line %d: %s\n", line, check);
    std::fprintf(stderr, "  selector %u\n", current.selector);
    print_text("separator", current.separator);
    print_text("A", current.a_text);
    print_text("B", current.b_text);
    std::fflush(stderr);
    __builtin_trap();
}

#define FUZZ_CHECK(condition) ((condition) ? void() : broken(#condition, __LINE__))

// The outcome of a step of the number model: its value, or the number of the error it raised.
template <class value_type>
struct outcome {
    std::optional<value_type> value;
    std::int32_t error = 0;
};

template <class step_type>
auto attempt(step_type&& step) -> outcome<decltype(step())> {
    try {
        return {step(), 0};
    } catch (const tallisk::run_time_error& failure) {
        // The number model raises only these numbers.
        const std::int32_t number = failure.number();
        FUZZ_CHECK(number == error_number::invalid_argument || number == error_number::overflow ||
                   number == error_number::division_by_zero ||
                   number == error_number::type_mismatch);
        return {std::nullopt, number};
    }
}

// ---------------------------------------------------------------------------------------------
// Reference: an unsigned integer of any width, enough for exact sums, products and quotients.

class big_unsigned {
public:
    big_unsigned() = default;
    explicit big_unsigned(uint128 value) {
        for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    bool is_zero() const { return limbs_.empty(); }

    void multiply_small(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiply_power_of_ten(int count) {
        for (; count >= 9; count -= 9) multiply_small(1'000'000'000);
        for (; count > 0; --count) multiply_small(10);
    }

    // Divides in place; returns the remainder.
    std::uint32_t divide_small(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint64_t current_part = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current_part / divisor);
            remainder = current_part % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    std::string digits() const {
        if (is_zero()) return "0";
        big_unsigned rest = *this;
        std::string reversed;
        while (!rest.is_zero()) {
            std::uint32_t chunk = rest.divide_small(1'000'000'000);
            for (int i = 0; i < 9; ++i, chunk /= 10)
                reversed.push_back(static_cast<char>('0' + chunk % 10));
        }
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
        return {reversed.rbegin(), reversed.rend()};
    }

    friend int compare(const big_unsigned& left, const big_unsigned& right) {
        if (left.limbs_.size() != right.limbs_.size())
            return left.limbs_.size() < right.limbs_.size() ? -1 : 1;
        for (std::size_t i = left.limbs_.size(); i-- > 0;) {
            if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] < right.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    friend big_unsigned operator+(const big_unsigned& left, const big_unsigned& right) {
        big_unsigned sum;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(left.limbs_.size(), right.limbs_.size()); ++i) {
            carry += std::uint64_t{left.limb(i)} + right.limb(i);
            sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
        if (carry != 0) sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
        sum.trim();
        return sum;
    }

    // The left operand must not be smaller than the right one.
    friend big_unsigned operator-(const big_unsigned& left, const big_unsigned& right) {
        big_unsigned difference;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < left.limbs_.size(); ++i) {
            std::int64_t part = std::int64_t{left.limbs_[i]} - right.limb(i) - borrow;
            borrow = part < 0 ? 1 : 0;
            if (part < 0) part += std::int64_t{1} << 32;
            difference.limbs_.push_back(static_cast<std::uint32_t>(part));
        }
        difference.trim();
        return difference;
    }

    friend big_unsigned operator*(const big_unsigned& left, const big_unsigned& right) {
        big_unsigned product;
        product.limbs_.assign(left.limbs_.size() + right.limbs_.size(), 0);
        for (std::size_t i = 0; i < left.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < right.limbs_.size(); ++j) {
                const std::uint64_t part =
                    std::uint64_t{left.limbs_[i]} * right.limbs_[j] + product.limbs_[i + j] + carry;
                product.limbs_[i + j] = static_cast<std::uint32_t>(part);
                carry = part >> 32;
            }
            product.limbs_[i + right.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        product.trim();
        return product;
    }

    // Quotient and remainder, bit by bit; the divisor must not be zero.
    friend std::pair<big_unsigned, big_unsigned> divide(const big_unsigned& dividend,
                                                        const big_unsigned& divisor) {
        big_unsigned quotient;
        big_unsigned remainder;
        quotient.limbs_.assign(dividend.limbs_.size(), 0);
        for (std::size_t bit = dividend.limbs_.size() * 32; bit-- > 0;) {
            remainder.multiply_small(2);
            if ((dividend.limbs_[bit / 32] >> (bit % 32)) & 1) {
                if (remainder.is_zero()) remainder.limbs_.push_back(0);
                remainder.limbs_[0] |= 1;
            }
            if (compare(remainder, divisor) >= 0) {
                remainder = remainder - divisor;
                quotient.limbs_[bit / 32] |= std::uint32_t{1} << (bit % 32);
            }
        }
        quotient.trim();
        return {quotient, remainder};
    }

private:
    std::uint32_t limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;  // least significant first, no zero limb on top
};

// ---------------------------------------------------------------------------------------------
// Reference: the number grammar, the fitting rule and the written forms.

constexpr uint128 ten_to(int exponent) {
    uint128 power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

std::string digits_of(uint128 value) {
    std::string reversed;
    do {
        reversed.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return {reversed.rbegin(), reversed.rend()};
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A text that matches the grammar, taken apart.
struct grammar_match {
    bool negative = false;
    std::string_view integer_digits;
    std::string_view fraction_digits;
    bool exponent_negative = false;
    std::string_view exponent_digits;

    // The written exponent, saturated far beyond any length of digits that can occur.
    std::int64_t exponent() const {
        constexpr std::int64_t saturation = std::int64_t{1} << 50;
        std::int64_t value = 0;
        for (const char c : exponent_digits) value = std::min(saturation, value * 10 + (c - '0'));
        return exponent_negative ? -value : value;
    }
};

std::optional<grammar_match> match_grammar(std::string_view text, std::string_view separator) {
    grammar_match match;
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

// The fitting rule for the exact value (-1)^negative * digits * 10^-scale: the largest scale
// from 28 down to 0 at which the value, rounded half to even, fits in 96 bits; nullopt when
// none does.
std::optional<decimal_value> fit(std::string_view digits, std::int64_t scale, bool negative) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return decimal_value{};
    digits.remove_prefix(first);
    const std::size_t last_non_zero = digits.find_last_not_of('0');
    const auto length = static_cast<std::int64_t>(digits.size());
    const std::int64_t integer_length = length - scale;

    for (int held_scale = decimal_value::max_scale; held_scale >= 0; --held_scale) {
        const std::int64_t kept = integer_length + held_scale;  // digits left of the cut
        if (kept > 29) continue;                                // at least 10^29: too large
        uint128 magnitude = 0;
        for (std::int64_t i = 0; i < kept; ++i)
            magnitude =
                magnitude * 10 + (i < length ? digits[static_cast<std::size_t>(i)] - '0' : 0);
        if (kept >= 0 && kept < length) {
            const int next = digits[static_cast<std::size_t>(kept)] - '0';
            const bool beyond_half = last_non_zero > static_cast<std::size_t>(kept);
            if (next > 5 || (next == 5 && (beyond_half || magnitude % 2 == 1))) ++magnitude;
        }
        if (magnitude <= decimal_value::max_magnitude)
            return decimal_value{negative, static_cast<std::uint8_t>(held_scale), magnitude};
    }
    return std::nullopt;
}

// A signed exact value: (-1)^negative * magnitude * 10^-scale.
struct exact_value {
    bool negative = false;
    big_unsigned magnitude;
    int scale = 0;
};

exact_value exact(const decimal_value& value) {
    return {value.negative, big_unsigned(value.magnitude), value.scale};
}

std::optional<decimal_value> fit(const exact_value& value) {
    return fit(value.magnitude.digits(), value.scale, value.negative);
}

exact_value exact_sum(const exact_value& left, const exact_value& right) {
    const int scale = std::max(left.scale, right.scale);
    big_unsigned left_aligned = left.magnitude;
    big_unsigned right_aligned = right.magnitude;
    left_aligned.multiply_power_of_ten(scale - left.scale);
    right_aligned.multiply_power_of_ten(scale - right.scale);
    if (left.negative == right.negative)
        return {left.negative, left_aligned + right_aligned, scale};
    if (compare(left_aligned, right_aligned) >= 0)
        return {left.negative, left_aligned - right_aligned, scale};
    return {right.negative, right_aligned - left_aligned, scale};
}

exact_value exact_product(const exact_value& left, const exact_value& right) {
    return {left.negative != right.negative, left.magnitude * right.magnitude,
            left.scale + right.scale};
}

// The quotient to 30 fraction digits, and one more non-zero digit when digits remain: enough
// to round it exactly at any scale up to 28.
exact_value exact_quotient(const exact_value& left, const exact_value& right) {
    constexpr int digits_kept = 30;
    big_unsigned dividend = left.magnitude;
    big_unsigned divisor = right.magnitude;
    dividend.multiply_power_of_ten(right.scale + digits_kept);
    divisor.multiply_power_of_ten(left.scale);
    auto [quotient, remainder] = divide(dividend, divisor);
    int scale = digits_kept;
    if (!remainder.is_zero()) {
        quotient.multiply_small(10);
        quotient = quotient + big_unsigned(1);
        ++scale;
    }
    return {left.negative != right.negative, quotient, scale};
}

// The value rounded half to even to an integer, if it lies in the 32-bit range.
std::optional<std::int32_t> rounded_int32(const decimal_value& value) {
    const uint128 unit = ten_to(value.scale);
    uint128 whole = value.magnitude / unit;
    const uint128 part = value.magnitude % unit;
    if (value.scale > 0 && (part * 2 > unit || (part * 2 == unit && whole % 2 == 1))) ++whole;
    const std::int64_t limit = value.negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    if (whole > static_cast<uint128>(limit)) return std::nullopt;
    const auto signed_whole = static_cast<std::int64_t>(whole);
    return static_cast<std::int32_t>(value.negative ? -signed_whole : signed_whole);
}

std::string decimal_text(const decimal_value& value, std::string_view separator) {
    if (value.is_zero()) return "0";
    const uint128 unit = ten_to(value.scale);
    std::string text = value.negative ? "-" : "";
    text += digits_of(value.magnitude / unit);
    if (value.scale == 0) return text;
    std::string fraction = digits_of(value.magnitude % unit);
    fraction.insert(0, value.scale - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) {
        text += separator;
        text += fraction;
    }
    return text;
}

// Two decimal values are equal when their written forms are.
bool same_value(const decimal_value& left, const decimal_value& right) {
    const bool same = decimal_text(left, ".") == decimal_text(right, ".");
    FUZZ_CHECK(same == (left == right));
    return same;
}

// The written form of a double or single: `precision` significant digits rounded half to even
// from the exact binary value, exponent notation from 10^precision up and below 1E-04.
std::string binary_text(double value, int precision, std::string_view separator) {
    if (value == 0) return "0";
    // Every double has at most 767 significant digits, so 800 print it exactly.
    std::array<char, 1024> buffer;
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::scientific, 800);
    FUZZ_CHECK(printed.ec == std::errc{});
    const std::string_view exact(buffer.data(),
                                 static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t e = exact.find('e');
    std::string digits = std::string(exact.substr(0, 1)) + std::string(exact.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(exact.data() + e + (exact[e + 1] == '+' ? 2 : 1), exact.data() + exact.size(),
                    exponent);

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

// The double nearest to a plain decimal text with "." (a reference reading of numbers).
std::optional<double> nearest_double(std::string_view text) {
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc{}) return std::nullopt;
    FUZZ_CHECK(read.ptr == text.data() + text.size());
    return value;
}

// ---------------------------------------------------------------------------------------------
// Checks.

void check_decimal_shape(const decimal_value& value) {
    FUZZ_CHECK(value.scale <= decimal_value::max_scale);
    FUZZ_CHECK(value.magnitude <= decimal_value::max_magnitude);
}

void check_decimal_text(const decimal_value& value) {
    check_decimal_shape(value);
    const std::string text = tallisk::number_to_text(value, current.separator);
    FUZZ_CHECK(!text.empty() && text != "-0");
    FUZZ_CHECK(text == decimal_text(value, current.separator));
    // What is written reads back as the same value.
    const auto read_back =
        attempt([&] { return tallisk::text_to_decimal(text, current.separator); });
    FUZZ_CHECK(read_back.value && same_value(*read_back.value, value));
    FUZZ_CHECK(tallisk::decimal_to_double(value) == nearest_double(decimal_text(value, ".")));
}

void check_binary_text(double value) {
    const std::string text = tallisk::number_to_text(value, current.separator);
    FUZZ_CHECK(!text.empty() && text != "-0");
    FUZZ_CHECK(text == binary_text(value, 15, current.separator));
    FUZZ_CHECK(tallisk::is_numeric_text(text, current.separator));
    if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        const auto single = static_cast<float>(value);
        FUZZ_CHECK(tallisk::number_to_text(single, current.separator) ==
                   binary_text(single, 7, current.separator));
    }
}

void check_written(const number_value& value) {
    if (const auto* decimal = std::get_if<decimal_value>(&value)) {
        check_decimal_text(*decimal);
    } else if (const auto* binary = std::get_if<double>(&value)) {
        FUZZ_CHECK(std::isfinite(*binary));
        check_binary_text(*binary);
    } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        FUZZ_CHECK(tallisk::number_to_text(value, current.separator) == std::to_string(*integer));
    }
}

bool same_number(const number_value& left, const number_value& right) {
    if (left.index() != right.index()) return false;
    if (const auto* decimal = std::get_if<decimal_value>(&left))
        return same_value(*decimal, std::get<decimal_value>(right));
    return left == right;
}

template <class value_type>
bool same_outcome(const outcome<value_type>& left, const outcome<value_type>& right) {
    if (!left.value || !right.value)
        return !left.value && !right.value && left.error == right.error;
    if constexpr (std::is_same_v<value_type, decimal_value>) {
        return same_value(*left.value, *right.value);
    } else if constexpr (std::is_same_v<value_type, number_value>) {
        return same_number(*left.value, *right.value);
    } else {
        return *left.value == *right.value;
    }
}

// The outcome a reference computation expects: a value, or error 6 when it does not fit.
outcome<decimal_value> fitted(const std::optional<decimal_value>& value) {
    return value ? outcome<decimal_value>{value, 0}
                 : outcome<decimal_value>{std::nullopt, error_number::overflow};
}

struct read_text {
    outcome<decimal_value> decimal;
    outcome<double> binary;
};

read_text check_text(std::string_view text) {
    const std::string_view separator = current.separator;
    const std::optional<grammar_match> match = match_grammar(text, separator);
    FUZZ_CHECK(tallisk::is_numeric_text(text, separator) == match.has_value());

    read_text read{attempt([&] { return tallisk::text_to_decimal(text, separator); }),
                   attempt([&] { return tallisk::text_to_double(text, separator); })};
    if (!match) {
        FUZZ_CHECK(read.decimal.error == error_number::type_mismatch);
        FUZZ_CHECK(read.binary.error == error_number::type_mismatch);
        return read;
    }
    // A numeric text never raises 13, whatever its magnitude.
    FUZZ_CHECK(read.decimal.error != error_number::type_mismatch);
    FUZZ_CHECK(read.binary.error != error_number::type_mismatch);

    std::string digits(match->integer_digits);
    digits += match->fraction_digits;
    const std::int64_t scale =
        static_cast<std::int64_t>(match->fraction_digits.size()) - match->exponent();
    FUZZ_CHECK(same_outcome(read.decimal, fitted(fit(digits, scale, match->negative))));
    if (read.decimal.value) check_decimal_text(*read.decimal.value);

    // The nearest double, read by the standard library from the same digits.
    std::string plain = match->negative ? "-" : "";
    plain += match->integer_digits.empty() ? "0" : match->integer_digits;
    plain += '.';
    plain += match->fraction_digits.empty() ? "0" : match->fraction_digits;
    if (!match->exponent_digits.empty()) {
        plain += match->exponent_negative ? "e-" : "e";
        plain += match->exponent_digits;
    }
    const std::optional<double> nearest = nearest_double(plain);
    constexpr double largest = std::numeric_limits<double>::max();
    if (nearest && std::fabs(*nearest) == largest) {
        // Values a little beyond the largest double round to it; raising 6 for them is also
        // acceptable.
        FUZZ_CHECK(read.binary.value ? *read.binary.value == *nearest
                                     : read.binary.error == error_number::overflow);
    } else if (nearest) {
        FUZZ_CHECK(read.binary.value && *read.binary.value == *nearest);
    } else {
        // Out of the double range: beyond it raises 6, below its smallest value gives 0.
        const std::size_t first = digits.find_first_not_of('0');
        const bool large = first != std::string::npos &&
                           static_cast<std::int64_t>(digits.size() - first) - scale > 0;
        if (large) {
            FUZZ_CHECK(read.binary.error == error_number::overflow);
        } else {
            FUZZ_CHECK(read.binary.value && *read.binary.value == 0);
        }
    }
    if (read.binary.value) check_binary_text(*read.binary.value);
    return read;
}

constexpr decimal_value one{false, 0, 1};

void check_decimal_arithmetic(const decimal_value& a, const decimal_value& b) {
    using tallisk::change_sign;
    const exact_value exact_a = exact(a);
    const exact_value exact_b = exact(b);
    exact_value negated_b = exact_b;
    negated_b.negative = !negated_b.negative;

    // change of sign: the sign flips, magnitude and scale stay.
    const decimal_value minus_b = change_sign(b);
    FUZZ_CHECK(minus_b.negative != b.negative && minus_b.magnitude == b.magnitude &&
               minus_b.scale == b.scale);
    check_decimal_text(minus_b);

    const auto sum = attempt([&] { return tallisk::add(a, b); });
    FUZZ_CHECK(same_outcome(sum, fitted(fit(exact_sum(exact_a, exact_b)))));
    FUZZ_CHECK(same_outcome(sum, attempt([&] { return tallisk::add(b, a); })));

    const auto difference = attempt([&] { return tallisk::subtract(a, b); });
    FUZZ_CHECK(same_outcome(difference, fitted(fit(exact_sum(exact_a, negated_b)))));
    FUZZ_CHECK(same_outcome(difference, attempt([&] { return tallisk::add(a, minus_b); })));
    auto reverse_difference = attempt([&] { return tallisk::subtract(b, a); });
    if (reverse_difference.value) reverse_difference.value = change_sign(*reverse_difference.value);
    FUZZ_CHECK(same_outcome(difference, reverse_difference));

    const auto product = attempt([&] { return tallisk::multiply(a, b); });
    FUZZ_CHECK(same_outcome(product, fitted(fit(exact_product(exact_a, exact_b)))));
    FUZZ_CHECK(same_outcome(product, attempt([&] { return tallisk::multiply(b, a); })));
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::multiply(a, one); }), fitted(a)));

    const auto quotient = attempt([&] { return tallisk::divide(a, b); });
    if (b.is_zero()) {
        FUZZ_CHECK(quotient.error == error_number::division_by_zero);
    } else {
        FUZZ_CHECK(same_outcome(quotient, fitted(fit(exact_quotient(exact_a, exact_b)))));
    }
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::divide(a, one); }), fitted(a)));

    for (const auto* result : {&sum, &difference, &product, &quotient}) {
        if (result->value) check_decimal_text(*result->value);
    }

    // 32-bit integers, the left operand converted first.
    const std::optional<std::int32_t> integer_a = rounded_int32(a);
    const std::optional<std::int32_t> integer_b = rounded_int32(b);
    const auto expected_int32 = [](std::optional<std::int32_t> value) {
        return value ? outcome<std::int32_t>{value, 0}
                     : outcome<std::int32_t>{std::nullopt, error_number::overflow};
    };
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::decimal_to_int32(a); }),
                            expected_int32(integer_a)));
    const auto bitwise = [&](auto combine) {
        return integer_a && integer_b ? expected_int32(combine(*integer_a, *integer_b))
                                      : expected_int32(std::nullopt);
    };
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::bitwise_and(a, b); }),
                            bitwise([](std::int32_t x, std::int32_t y) { return x & y; })));
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::bitwise_or(a, b); }),
                            bitwise([](std::int32_t x, std::int32_t y) { return x | y; })));
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::bitwise_xor(a, b); }),
                            bitwise([](std::int32_t x, std::int32_t y) { return x ^ y; })));

    // Power in doubles.
    const double base = tallisk::decimal_to_double(a);
    const double exponent = tallisk::decimal_to_double(b);
    const auto power = attempt([&] { return tallisk::power(a, b); });
    if (base == 0 && exponent < 0) {
        FUZZ_CHECK(power.error == error_number::division_by_zero);
    } else if (base < 0 && std::trunc(exponent) != exponent) {
        FUZZ_CHECK(power.error == error_number::invalid_argument);
    } else {
        // A sanity bound from the standard library's power; last-bit accuracy is not checked.
        const double expected = std::pow(base, exponent);
        if (power.value) {
            FUZZ_CHECK(std::isfinite(*power.value));
            FUZZ_CHECK(std::fabs(*power.value - expected) <= std::fabs(expected) * 1e-12 + 1e-300);
        } else {
            FUZZ_CHECK(power.error == error_number::overflow);
            FUZZ_CHECK(!(std::fabs(expected) < 1e300));
        }
        if (exponent == 0) FUZZ_CHECK(power.value == 1.0);
        if (same_value(b, one)) FUZZ_CHECK(power.value == base);
    }
    // Square and cube take the integer exponent exactly and never fail.
    const double square = tallisk::power(a, 2);
    const double cube = tallisk::power(a, 3);
    FUZZ_CHECK(std::fabs(square - base * base) <= base * base * 1e-15);
    FUZZ_CHECK(std::fabs(cube - base * base * base) <= std::fabs(base * base * base) * 1e-15);
}

// The double functions: the math library's accuracy is its own; these hold for any of them.
void check_double_functions(double value) {
    const auto root = attempt([&] { return tallisk::square_root(value); });
    if (value < 0) {
        FUZZ_CHECK(root.error == error_number::invalid_argument);
    } else {
        // Square roots are correctly rounded in any conforming library.
        const double expected = std::sqrt(value);
        FUZZ_CHECK(root.value && !(*root.value < 0));
        FUZZ_CHECK(std::fabs(*root.value - expected) <= expected * 1e-15);
    }
    const double sine = tallisk::sine(value);
    const double cosine = tallisk::cosine(value);
    FUZZ_CHECK(sine >= -1 && sine <= 1);
    FUZZ_CHECK(cosine >= -1 && cosine <= 1);
    FUZZ_CHECK(std::isfinite(tallisk::tangent(value)));
}

// What an operation on the field texts must give: the conversions in order (A first), then
// the arithmetic step on the converted values.
struct binary_entry {
    tallisk::binary_operation operation;
    number_value (*step)(const decimal_value& a, const decimal_value& b);
};

constexpr std::array binary_entries{
    binary_entry{tallisk::binary_operation::multiply,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::multiply(a, b);
                 }},
    binary_entry{tallisk::binary_operation::divide,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::divide(a, b);
                 }},
    binary_entry{tallisk::binary_operation::add,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::add(a, b);
                 }},
    binary_entry{tallisk::binary_operation::subtract,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::subtract(a, b);
                 }},
    binary_entry{tallisk::binary_operation::power,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::power(a, b);
                 }},
    binary_entry{tallisk::binary_operation::bit_and,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::bitwise_and(a, b);
                 }},
    binary_entry{tallisk::binary_operation::bit_or,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::bitwise_or(a, b);
                 }},
    binary_entry{tallisk::binary_operation::bit_xor,
                 [](const decimal_value& a, const decimal_value& b) -> number_value {
                     return tallisk::bitwise_xor(a, b);
                 }},
};

// The converted operand as the function's path reads it; its conversion error otherwise.
decimal_value as_decimal(const read_text& read) {
    if (!read.decimal.value) throw tallisk::run_time_error(read.decimal.error);
    return *read.decimal.value;
}

double as_double(const read_text& read) {
    if (!read.binary.value) throw tallisk::run_time_error(read.binary.error);
    return *read.binary.value;
}

struct unary_entry {
    tallisk::unary_function function;
    number_value (*step)(const read_text& operand);
};

constexpr std::array unary_entries{
    unary_entry{
        tallisk::unary_function::change_sign,
        [](const read_text& x) -> number_value { return tallisk::change_sign(as_decimal(x)); }},
    unary_entry{
        tallisk::unary_function::square,
        [](const read_text& x) -> number_value { return tallisk::power(as_decimal(x), 2); }},
    unary_entry{
        tallisk::unary_function::cube,
        [](const read_text& x) -> number_value { return tallisk::power(as_decimal(x), 3); }},
    unary_entry{
        tallisk::unary_function::square_root,
        [](const read_text& x) -> number_value { return tallisk::square_root(as_double(x)); }},
    unary_entry{tallisk::unary_function::decimal_square_root,
                [](const read_text& x) -> number_value {
                    return tallisk::square_root(tallisk::decimal_to_double(as_decimal(x)));
                }},
    unary_entry{tallisk::unary_function::sine,
                [](const read_text& x) -> number_value { return tallisk::sine(as_double(x)); }},
    unary_entry{tallisk::unary_function::cosine,
                [](const read_text& x) -> number_value { return tallisk::cosine(as_double(x)); }},
    unary_entry{tallisk::unary_function::tangent,
                [](const read_text& x) -> number_value { return tallisk::tangent(as_double(x)); }},
};

constexpr std::array<std::string_view, 3> separators{"\xd9\xab", ".", ","};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto selector = static_cast<unsigned char>(input[0]);
    current.selector = selector;
    current.separator = separators[static_cast<unsigned char>(input[1]) % separators.size()];
    const std::string_view texts = input.substr(2);
    const std::size_t tab = texts.find('\t');
    current.a_text = texts.substr(0, tab);
    current.b_text = tab == std::string_view::npos ? std::string_view() : texts.substr(tab + 1);

    const read_text a = check_text(current.a_text);
    const read_text b = check_text(current.b_text);
    if (a.decimal.value && b.decimal.value)
        check_decimal_arithmetic(*a.decimal.value, *b.decimal.value);
    for (const read_text* read : {&a, &b}) {
        if (read->binary.value) check_double_functions(*read->binary.value);
        if (read->decimal.value)
            check_double_functions(tallisk::decimal_to_double(*read->decimal.value));
    }

    // The operations on the field texts, chosen by the selector.
    const unsigned choice = selector % (binary_entries.size() + unary_entries.size());
    outcome<number_value> applied;
    outcome<number_value> expected;
    if (choice < binary_entries.size()) {
        const binary_entry& entry = binary_entries[choice];
        applied = attempt([&] {
            return tallisk::apply_binary_operation(entry.operation, current.a_text, current.b_text,
                                                   current.separator);
        });
        if (!a.decimal.value) {
            expected = {std::nullopt, a.decimal.error};
        } else if (!b.decimal.value) {
            expected = {std::nullopt, b.decimal.error};
        } else {
            expected = attempt([&] { return entry.step(*a.decimal.value, *b.decimal.value); });
        }
    } else {
        const unary_entry& entry = unary_entries[choice - binary_entries.size()];
        applied = attempt([&] {
            return tallisk::apply_unary_function(entry.function, current.a_text, current.separator);
        });
        expected = attempt([&] { return entry.step(a); });
    }
    FUZZ_CHECK(same_outcome(applied, expected));
    if (applied.value) check_written(*applied.value);
    return 0;
}
