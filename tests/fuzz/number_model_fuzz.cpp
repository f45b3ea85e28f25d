// Fuzz entry over the number model: the conversions between text and numbers, the arithmetic
// and the operations built on them.
//
// An input is one byte that chooses the operation, one byte that chooses the decimal separator,
// then the A text, a tab and the B text. Every outcome is checked against the exact reference
// of tests/exact (exact arithmetic on GMP's integers, the fitting rule, the number grammar and
// the written forms, with the standard library's exact binary <-> text conversions) and against
// algebraic invariants. A broken check prints what broke and traps, so libFuzzer and the
// replay test both stop on it.

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "compute/arithmetic.h"
#include "compute/conversions.h"
#include "compute/decimal_value.h"
#include "compute/number_value.h"
#include "compute/operations.h"
#include "compute/run_time_error.h"
#include "tests/exact/exact_decimal.h"
#include "tests/exact/numeric_text.h"
#include "tests/exact/written_forms.h"

namespace {

using tallisk::decimal_value;
using tallisk::number_value;
using tallisk_test::binary_text;
using tallisk_test::exact_decimal;
using tallisk_test::plain_text;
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

// Two decimal values are equal when their written forms are.
bool same_value(const decimal_value& left, const decimal_value& right) {
    const bool same = plain_text(left) == plain_text(right);
    FUZZ_CHECK(same == (left == right));
    return same;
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
    FUZZ_CHECK(text == plain_text(value, current.separator));
    // What is written reads back as the same value.
    const auto read_back =
        attempt([&] { return tallisk::text_to_decimal(text, current.separator); });
    FUZZ_CHECK(read_back.value && same_value(*read_back.value, value));
    FUZZ_CHECK(tallisk::decimal_to_double(value) == nearest_double(plain_text(value)));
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
    const std::optional<tallisk_test::numeric_text> match =
        tallisk_test::match_number_grammar(text, separator);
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

    FUZZ_CHECK(same_outcome(read.decimal, fitted(tallisk_test::fitted_value(*match))));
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
        const std::string digits = match->digits();
        const std::size_t first = digits.find_first_not_of('0');
        const bool large = first != std::string::npos &&
                           static_cast<std::int64_t>(digits.size() - first) - match->scale() > 0;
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
    using tallisk_test::exact_product;
    using tallisk_test::exact_sum;
    using tallisk_test::fit;
    const exact_decimal exact_a = tallisk_test::exact(a);
    const exact_decimal exact_b = tallisk_test::exact(b);
    const exact_decimal negated_b = tallisk_test::exact_negation(exact_b);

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
        FUZZ_CHECK(same_outcome(quotient, fitted(tallisk_test::fitted_quotient(exact_a, exact_b))));
    }
    FUZZ_CHECK(same_outcome(attempt([&] { return tallisk::divide(a, one); }), fitted(a)));

    for (const auto* result : {&sum, &difference, &product, &quotient}) {
        if (result->value) check_decimal_text(*result->value);
    }

    // 32-bit integers, the left operand converted first.
    const std::optional<std::int32_t> integer_a = tallisk_test::rounded_int32(a);
    const std::optional<std::int32_t> integer_b = tallisk_test::rounded_int32(b);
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

// Every check on the current input: both texts, the arithmetic on their values and the
// operation the selector chooses.
void check_current_input() {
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
    const unsigned choice = current.selector % (binary_entries.size() + unary_entries.size());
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    current.selector = static_cast<unsigned char>(input[0]);
    current.separator = separators[static_cast<unsigned char>(input[1]) % separators.size()];
    const std::string_view texts = input.substr(2);
    const std::size_t tab = texts.find('\t');
    current.a_text = texts.substr(0, tab);
    current.b_text = tab == std::string_view::npos ? std::string_view() : texts.substr(tab + 1);

    // Anything else thrown (by the library or by the reference) is reported like a broken check.
    try {
        check_current_input();
    } catch (const std::exception& failure) {
        const std::string check = std::string("unexpected exception: ") + failure.what();
        broken(check.c_str(), __LINE__);
    }
    return 0;
}
