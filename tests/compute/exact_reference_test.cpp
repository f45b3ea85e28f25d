// The exact reference on known values, so that agreement with it means something: the value of
// typed texts held by the fitting rule, rounding to 32-bit integers and the layout of doubles.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tests/compute/decimal_helpers.h"
#include "tests/exact/exact_decimal.h"
#include "tests/exact/numeric_text.h"
#include "tests/exact/written_forms.h"

namespace tallisk_test {
namespace {

// What the reference makes of a text: its plain value, or "not numeric", or "overflow".
std::string reference_reading(std::string_view text, std::string_view separator) {
    const std::optional<numeric_text> match = match_number_grammar(text, separator);
    if (!match) return "not numeric";
    const std::optional<decimal_value> value = fitted_value(*match);
    return value ? plain_text(*value) : "overflow";
}

struct reading_case {
    std::string_view text;
    std::string_view separator;
    std::string_view expected;
};

class reference_reading_of : public ::testing::TestWithParam<reading_case> {};

TEST_P(reference_reading_of, text) {
    const reading_case& row = GetParam();
    EXPECT_EQ(reference_reading(row.text, row.separator), row.expected)
        << '"' << row.text << "\" with \"" << row.separator << '"';
}

INSTANTIATE_TEST_SUITE_P(
    texts, reference_reading_of,
    ::testing::Values(
        reading_case{"1.50", ".", "1.5"}, reading_case{" -.25E+1 ", ".", "-2.5"},
        reading_case{"1,5", ",", "1.5"}, reading_case{"1.5", ",", "not numeric"},
        reading_case{"\xd9\xab"
                     "5",
                     "\xd9\xab", "0.5"},
        reading_case{"1e", ".", "not numeric"}, reading_case{"", ".", "not numeric"},
        reading_case{"- 1", ".", "not numeric"}, reading_case{"1 2", ".", "not numeric"},
        reading_case{"79228162514264337593543950335", ".", "79228162514264337593543950335"},
        // 2^96 - 1 is odd, so its half rounds up to 2^96, which does not fit.
        reading_case{"79228162514264337593543950335.5", ".", "overflow"},
        reading_case{"79228162514264337593543950334.5", ".", "79228162514264337593543950334"},
        // Rounding at scale 1 reaches 2^96, so the value is held at scale 0.
        reading_case{"7922816251426433759354395033.56", ".", "7922816251426433759354395034"},
        reading_case{"0.00000000000000000000000000005", ".", "0"},
        reading_case{"0.00000000000000000000000000015", ".", "0.0000000000000000000000000002"},
        reading_case{"0.000000000000000000000000000050001", ".", "0.0000000000000000000000000001"},
        reading_case{"1E-100000000000000000000", ".", "0"},
        reading_case{"1E+100000000000000000000", ".", "overflow"},
        reading_case{"0E+100000000000000000000", ".", "0"},
        reading_case{"123456789E-9", ".", "0.123456789"},
        reading_case{"0.000000000000000000000000000000000000000001E+40", ".", "0.01"}));

struct rounding_case {
    std::string_view literal;
    std::optional<std::int32_t> expected;
};

class reference_int32_of : public ::testing::TestWithParam<rounding_case> {};

TEST_P(reference_int32_of, decimal) {
    const rounding_case& row = GetParam();
    EXPECT_EQ(rounded_int32(dec(row.literal)), row.expected) << row.literal;
}

INSTANTIATE_TEST_SUITE_P(
    values, reference_int32_of,
    ::testing::Values(rounding_case{"2.5", 2}, rounding_case{"3.5", 4}, rounding_case{"-2.5", -2},
                      rounding_case{"0.5000000000000000000000000001", 1},
                      rounding_case{"2147483647.49", 2147483647},
                      rounding_case{"2147483647.5", std::nullopt},
                      rounding_case{"-2147483648.5", -2147483647 - 1},
                      rounding_case{"-2147483649", std::nullopt},
                      rounding_case{"79228162514264337593543950335", std::nullopt}));

struct layout_case {
    double value;
    int precision;
    std::string_view separator;
    std::string_view expected;
};

class reference_layout_of : public ::testing::TestWithParam<layout_case> {};

TEST_P(reference_layout_of, binary_value) {
    const layout_case& row = GetParam();
    EXPECT_EQ(binary_text(row.value, row.precision, row.separator), row.expected)
        << ::testing::PrintToString(row.value) << " to " << row.precision << " digits";
}

INSTANTIATE_TEST_SUITE_P(
    values, reference_layout_of,
    ::testing::Values(
        layout_case{0.0, 15, ".", "0"}, layout_case{0.1, 15, ".", "0.1"},
        layout_case{1.0 / 3, 15, ",", "0,333333333333333"},
        layout_case{2.0 / 3, 15, ".", "0.666666666666667"}, layout_case{1e15, 15, ".", "1E+15"},
        layout_case{999999999999999.0, 15, ".", "999999999999999"},
        layout_case{0.0001, 15, ".", "0.0001"}, layout_case{0.00001, 15, ".", "1E-05"},
        layout_case{-1.5e300, 15, ",", "-1,5E+300"},
        // Exact ties go to the even digit; a carry can add an integer digit.
        layout_case{0.125, 2, ".", "0.12"}, layout_case{0.375, 2, ".", "0.38"},
        layout_case{9999999.5, 7, ".", "1E+07"}, layout_case{16777216.0, 7, ".", "1.677722E+07"}));

}  // namespace
}  // namespace tallisk_test
