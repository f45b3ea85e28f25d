// number_to_text: the written form of each kind of number.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"
#include "tests/compute/random_decimals.h"
#include "tests/exact/written_forms.h"

namespace tallisk_test {
namespace {

using tallisk::number_to_text;
using tallisk::number_value;

// ---- Decimal values: plain notation, every significant digit.

struct decimal_text_case {
    decimal_value value;
    std::string_view separator;
    std::string_view expected;
};

void PrintTo(const decimal_text_case& row, std::ostream* out) {
    tallisk::PrintTo(row.value, out);
    *out << " with separator \"" << row.separator << "\" -> \"" << row.expected << '"';
}

decimal_value make(bool negative, int scale, std::string_view magnitude) {
    decimal_value value;
    value.negative = negative;
    value.scale = static_cast<std::uint8_t>(scale);
    value.magnitude = uint128_of(magnitude);
    return value;
}

class decimal_text : public ::testing::TestWithParam<decimal_text_case> {};

TEST_P(decimal_text, is_plain_with_all_digits) {
    const decimal_text_case& row = GetParam();
    EXPECT_EQ(number_to_text(number_value{row.value}, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    values, decimal_text,
    ::testing::Values(
        decimal_text_case{make(false, 1, "3"), ".", "0.3"},
        decimal_text_case{make(false, 1, "30"), ".", "3"},
        decimal_text_case{make(false, 3, "1000"), ".", "1"},
        decimal_text_case{make(false, 3, "1001"), ".", "1.001"},
        decimal_text_case{make(false, 2, "150"), ".", "1.5"},
        decimal_text_case{make(true, 0, "2"), ".", "-2"},
        decimal_text_case{make(false, 2, "25"), ".", "0.25"},
        decimal_text_case{make(true, 2, "25"), ".", "-0.25"},
        decimal_text_case{make(false, 10, "12345"), ".", "0.0000012345"},
        decimal_text_case{make(false, 0, "12345678901234567891"), ".", "12345678901234567891"},
        decimal_text_case{make(false, 28, "1"), ".", "0.0000000000000000000000000001"},
        decimal_text_case{make(true, 28, "1"), ".", "-0.0000000000000000000000000001"},
        decimal_text_case{make(false, 28, "3000000000000000000000000000"), ".", "0.3"},
        decimal_text_case{make(false, 28, "10000000000000000000000000000"), ".", "1"},
        decimal_text_case{make(false, 28, "10000000000000000000000000001"), ".",
                          "1.0000000000000000000000000001"},
        decimal_text_case{make(false, 0, "79228162514264337593543950335"), ".",
                          "79228162514264337593543950335"},
        decimal_text_case{make(true, 0, "79228162514264337593543950335"), ".",
                          "-79228162514264337593543950335"},
        decimal_text_case{make(false, 28, "79228162514264337593543950335"), ".",
                          "7.9228162514264337593543950335"},
        decimal_text_case{make(false, 14, "79228162514264337593543950335"), ".",
                          "792281625142643.37593543950335"},
        // Zero, with any scale and either sign, is "0".
        decimal_text_case{make(false, 0, "0"), ".", "0"},
        decimal_text_case{make(true, 0, "0"), ".", "0"},
        decimal_text_case{make(true, 28, "0"), ".", "0"},
        decimal_text_case{make(false, 5, "0"), ".", "0"},
        // The separator stands where "." stands.
        decimal_text_case{make(false, 1, "3"), ",", "0,3"},
        decimal_text_case{make(true, 2, "150"), ",", "-1,5"},
        decimal_text_case{make(false, 28, "3333333333333333333333333333"), ",",
                          "0,3333333333333333333333333333"},
        decimal_text_case{make(false, 0, "1000"), ",", "1000"}));

// ---- Doubles and singles: 15 or 7 significant digits, half to even.

struct binary_text_case {
    double value;  // a single's value for the single table
    std::string_view separator;
    std::string_view expected;
};

void PrintTo(const binary_text_case& row, std::ostream* out) {
    *out << ::testing::PrintToString(row.value) << " with separator \"" << row.separator
         << "\" -> \"" << row.expected << '"';
}

class double_text : public ::testing::TestWithParam<binary_text_case> {};

TEST_P(double_text, has_fifteen_significant_digits) {
    const binary_text_case& row = GetParam();
    EXPECT_EQ(number_to_text(number_value{row.value}, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    plain_from_one, double_text,
    ::testing::Values(binary_text_case{1024.0, ".", "1024"}, binary_text_case{100.0, ".", "100"},
                      binary_text_case{1.0, ".", "1"}, binary_text_case{-2.5, ".", "-2.5"},
                      binary_text_case{123456.789, ".", "123456.789"},
                      binary_text_case{std::numbers::pi, ".", "3.14159265358979"},
                      binary_text_case{3.14159265358979, ".", "3.14159265358979"},
                      binary_text_case{std::numbers::sqrt2, ".", "1.4142135623731"},
                      binary_text_case{std::nextafter(1.0, 0.0), ".", "1"},
                      binary_text_case{0.1 + 0.2, ".", "0.3"},
                      binary_text_case{std::numbers::pi, ",", "3,14159265358979"},
                      binary_text_case{-2.5, ",", "-2,5"}));

// Exponent notation from a rounded magnitude of 1E+15 up.
INSTANTIATE_TEST_SUITE_P(
    large_threshold, double_text,
    ::testing::Values(binary_text_case{1e14, ".", "100000000000000"},
                      binary_text_case{999999999999999.0, ".", "999999999999999"},
                      binary_text_case{-999999999999999.0, ".", "-999999999999999"},
                      binary_text_case{std::nextafter(1e15, 0.0), ".", "1E+15"},
                      binary_text_case{1e15, ".", "1E+15"}, binary_text_case{-1e15, ".", "-1E+15"},
                      binary_text_case{1e21, ".", "1E+21"}, binary_text_case{1e100, ".", "1E+100"},
                      binary_text_case{12345678901234567891.0, ".", "1.23456789012346E+19"},
                      binary_text_case{12345678901234567890.0 * 12345678901234567890.0, ".",
                                       "1.52415787532388E+38"},
                      binary_text_case{DBL_MAX, ".", "1.79769313486232E+308"},
                      binary_text_case{-DBL_MAX, ".", "-1.79769313486232E+308"},
                      binary_text_case{1.5e300, ",", "1,5E+300"}));

// Ties of the sixteenth digit go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    ties, double_text,
    ::testing::Values(binary_text_case{1000000000000005.0, ".", "1E+15"},
                      binary_text_case{1000000000000015.0, ".", "1.00000000000002E+15"},
                      binary_text_case{1000000000000025.0, ".", "1.00000000000002E+15"},
                      binary_text_case{123456789012345.5, ".", "123456789012346"},
                      binary_text_case{123456789012344.5, ".", "123456789012344"},
                      binary_text_case{-123456789012344.5, ".", "-123456789012344"}));

// Plain down to a rounded magnitude of 1E-04, exponent notation below it.
INSTANTIATE_TEST_SUITE_P(
    small_threshold, double_text,
    ::testing::Values(
        binary_text_case{0.5, ".", "0.5"}, binary_text_case{0.01, ".", "0.01"},
        binary_text_case{0.001, ".", "0.001"},
        binary_text_case{1.0 / 3.0, ".", "0.333333333333333"},
        binary_text_case{2.0 / 3.0, ".", "0.666666666666667"},
        binary_text_case{0.0001, ".", "0.0001"}, binary_text_case{-0.0001, ".", "-0.0001"},
        binary_text_case{0.00012345678901234567, ".", "0.000123456789012346"},
        binary_text_case{std::nextafter(1e-4, 0.0), ".", "0.0001"},
        binary_text_case{9.999999999999994e-05, ".", "9.99999999999999E-05"},
        binary_text_case{0.00001, ".", "1E-05"}, binary_text_case{-0.00001, ".", "-1E-05"},
        binary_text_case{0.000123, ".", "0.000123"}, binary_text_case{0.0000123, ".", "1.23E-05"},
        binary_text_case{1e-16, ".", "1E-16"},
        binary_text_case{0x1p-54, ".", "5.55111512312578E-17"},
        binary_text_case{1e-100, ".", "1E-100"},
        binary_text_case{DBL_MIN, ".", "2.2250738585072E-308"},
        binary_text_case{4.9406564584124654e-324, ".", "4.94065645841247E-324"},
        binary_text_case{0.5, ",", "0,5"}, binary_text_case{0.0000123, ",", "1,23E-05"}));

INSTANTIATE_TEST_SUITE_P(zeros, double_text,
                         ::testing::Values(binary_text_case{0.0, ".", "0"},
                                           binary_text_case{-0.0, ".", "0"},
                                           binary_text_case{-0.0, ",", "0"}));

class single_text : public ::testing::TestWithParam<binary_text_case> {};

TEST_P(single_text, has_seven_significant_digits) {
    const binary_text_case& row = GetParam();
    const auto single = static_cast<float>(row.value);
    ASSERT_EQ(static_cast<double>(single), row.value) << "the table holds singles only";
    EXPECT_EQ(number_to_text(number_value{single}, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    values, single_text,
    ::testing::Values(
        binary_text_case{0.7055475f, ".", "0.7055475"}, binary_text_case{0.5f, ".", "0.5"},
        binary_text_case{-0.5f, ".", "-0.5"}, binary_text_case{0.1f, ".", "0.1"},
        binary_text_case{1.0f / 3.0f, ".", "0.3333333"},
        binary_text_case{2.0f / 3.0f, ".", "0.6666667"},
        binary_text_case{0.99999994f, ".", "0.9999999"},
        binary_text_case{9999999.0f, ".", "9999999"}, binary_text_case{1e7f, ".", "1E+07"},
        binary_text_case{16777216.0f, ".", "1.677722E+07"},
        binary_text_case{10000005.0f, ".", "1E+07"},
        binary_text_case{10000015.0f, ".", "1.000002E+07"},
        binary_text_case{1234567.5f, ".", "1234568"}, binary_text_case{1234568.5f, ".", "1234568"},
        binary_text_case{FLT_MAX, ".", "3.402823E+38"}, binary_text_case{0.0001f, ".", "0.0001"},
        binary_text_case{0.00001f, ".", "1E-05"}, binary_text_case{0.000123f, ".", "0.000123"},
        binary_text_case{0.0000123f, ".", "1.23E-05"},
        binary_text_case{std::numeric_limits<float>::denorm_min(), ".", "1.401298E-45"},
        binary_text_case{0.0f, ".", "0"}, binary_text_case{-0.0f, ".", "0"},
        binary_text_case{0.7055475f, ",", "0,7055475"},
        binary_text_case{0.0000123f, ",", "1,23E-05"}));

// ---- 32-bit integers: their digits.

struct integer_text_case {
    std::int32_t value;
    std::string_view separator;
    std::string_view expected;
};

class integer_text : public ::testing::TestWithParam<integer_text_case> {};

TEST_P(integer_text, is_its_digits) {
    const integer_text_case& row = GetParam();
    EXPECT_EQ(number_to_text(number_value{row.value}, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(values, integer_text,
                         ::testing::Values(integer_text_case{3, ".", "3"},
                                           integer_text_case{-5, ".", "-5"},
                                           integer_text_case{0, ".", "0"},
                                           integer_text_case{1000000, ",", "1000000"},
                                           integer_text_case{2147483647, ".", "2147483647"},
                                           integer_text_case{INT32_MIN, ".", "-2147483648"},
                                           integer_text_case{INT32_MIN, ",", "-2147483648"}));

// ---- Random doubles and singles against the reference's layout (written_forms.h), which
// rounds the exact binary digits itself.

TEST(binary_text_random, matches_reference_layout) {
    random_decimals random(415);
    for (int i = 0; i < 20000; ++i) {
        // Half from a spread of decimal magnitudes around both thresholds, half from any bits.
        double value;
        if (i % 2 == 0) {
            const double mantissa = 1.0 + static_cast<double>(random.below(1'000'000'000)) / 1e8;
            value = mantissa * std::pow(10.0, static_cast<double>(random.below(50)) - 25.0);
        } else {
            const auto pattern = static_cast<std::uint64_t>(random.bits(64));
            std::memcpy(&value, &pattern, sizeof value);
            if (!std::isfinite(value)) continue;
        }
        if (random.below(2) == 0) value = -value;
        const std::string_view separator = random.below(2) == 0 ? "." : ",";
        const auto single = static_cast<float>(value);

        EXPECT_EQ(number_to_text(number_value{value}, separator), binary_text(value, 15, separator))
            << ::testing::PrintToString(value);
        if (std::isfinite(single)) {
            EXPECT_EQ(number_to_text(number_value{single}, separator),
                      binary_text(single, 7, separator))
                << ::testing::PrintToString(single);
        }
        if (::testing::Test::HasFailure()) break;  // one failing value says enough
    }
}

}  // namespace
}  // namespace tallisk_test
