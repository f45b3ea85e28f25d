// text_to_double: the double nearest to the exact value of a numeric text.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"
#include "tests/compute/random_decimals.h"

namespace tallisk_test {
namespace {

using tallisk::text_to_double;
namespace error_number = tallisk::error_number;

constexpr std::int32_t ok = 0;
constexpr std::int32_t overflow = error_number::overflow;
constexpr std::int32_t mismatch = error_number::type_mismatch;

struct double_case {
    std::string_view text;
    std::string_view separator;
    double expected;
    std::int32_t error;
};

void PrintTo(const double_case& row, std::ostream* out) {
    *out << '"' << row.text << "\" (separator \"" << row.separator << "\") -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << ::testing::PrintToString(row.expected);
    }
}

class text_to_double_values : public ::testing::TestWithParam<double_case> {};

TEST_P(text_to_double_values, gives_the_nearest_double) {
    const double_case& row = GetParam();
    EXPECT_TRUE(gives_double([&] { return text_to_double(row.text, row.separator); }, row.expected,
                             row.error));
}

INSTANTIATE_TEST_SUITE_P(
    ordinary, text_to_double_values,
    ::testing::Values(double_case{"0.1", ".", 0.1, ok}, double_case{" 12 ", ".", 12.0, ok},
                      double_case{"-2.5", ".", -2.5, ok}, double_case{"5.", ".", 5.0, ok},
                      double_case{".5", ".", 0.5, ok}, double_case{"1E5", ".", 100000.0, ok},
                      double_case{"+1e-3", ".", 0.001, ok}, double_case{"0,1", ",", 0.1, ok},
                      double_case{"-1,5E+2", ",", -150.0, ok}, double_case{"1E+30", ".", 1e30, ok},
                      double_case{"3.14159265358979", ".", 3.14159265358979, ok},
                      double_case{"123456789012345678901234567890", ".", 1.2345678901234568e29, ok},
                      double_case{"79228162514264337593543950335", ".",
                                  79228162514264337593543950335.0, ok},
                      double_case{"0.0000000000000000000000000001", ".", 1e-28, ok}));

INSTANTIATE_TEST_SUITE_P(
    range_limits, text_to_double_values,
    ::testing::Values(double_case{"1.7976931348623157E+308", ".", DBL_MAX, ok},
                      double_case{"1.7976931348623158E+308", ".", DBL_MAX, ok},
                      double_case{"-1.7976931348623158E+308", ".", -DBL_MAX, ok},
                      double_case{"1.7976931348623159E+308", ".", 0, overflow},
                      double_case{"1.79769313486232E+308", ".", 0, overflow},
                      double_case{"1E+309", ".", 0, overflow},
                      double_case{"-1E+309", ".", 0, overflow},
                      double_case{"1E+400", ".", 0, overflow}, double_case{"1E-400", ".", 0.0, ok},
                      double_case{"-1E-400", ".", 0.0, ok},
                      double_case{"2.2250738585072014E-308", ".", DBL_MIN, ok},
                      double_case{"4.9406564584124654E-324", ".", 4.9406564584124654e-324, ok},
                      double_case{"3E-324", ".", 4.9406564584124654e-324, ok},
                      double_case{"2E-324", ".", 0.0, ok},
                      double_case{"1E99999999999999999999", ".", 0, overflow},
                      double_case{"1E-99999999999999999999", ".", 0.0, ok},
                      double_case{"0E99999999999999999999", ".", 0.0, ok},
                      double_case{"1E18446744073709551617", ".", 0, overflow},
                      double_case{"1E-18446744073709551617", ".", 0.0, ok},
                      double_case{"1E4294967297", ".", 0, overflow},
                      double_case{"1E000000000000000000000000000000002", ".", 100.0, ok}));

// Rounding to the nearest double decided by digits beyond the seventeenth: 2^53 + 1 lies
// exactly halfway between two doubles.
INSTANTIATE_TEST_SUITE_P(
    correct_rounding, text_to_double_values,
    ::testing::Values(
        double_case{"9007199254740993", ".", 9007199254740992.0, ok},
        double_case{"9007199254740993.00000000000000000001", ".", 9007199254740994.0, ok},
        double_case{"9007199254740992.99999999999999999999", ".", 9007199254740992.0, ok},
        double_case{"9007199254740995", ".", 9007199254740996.0, ok},
        double_case{"0.1000000000000000055511151231257827", ".", 0.1, ok},
        double_case{"2.4703282292062327E-324", ".", 0.0, ok},
        double_case{"2.4703282292062328E-324", ".", 4.9406564584124654e-324, ok}));

INSTANTIATE_TEST_SUITE_P(
    not_numbers, text_to_double_values,
    ::testing::Values(double_case{"", ".", 0, mismatch}, double_case{"abc", ".", 0, mismatch},
                      double_case{"1.1", ",", 0, mismatch}, double_case{"1,1", ".", 0, mismatch},
                      double_case{"0x1p3", ".", 0, mismatch}, double_case{"inf", ".", 0, mismatch},
                      double_case{"nan", ".", 0, mismatch},
                      double_case{"1E+400x", ".", 0, mismatch}));

struct long_text_case {
    std::string description;
    std::string text;
    double expected;
    std::int32_t error;
};

TEST(text_to_double_long_texts, give_exact_values) {
    constexpr std::size_t ten_megabytes = 10 * 1024 * 1024;
    constexpr std::size_t million = 1'000'000;
    const std::string zeros(million, '0');

    const long_text_case cases[] = {
        {"ten megabytes of digits", "1" + std::string(ten_megabytes - 1, '0'), 0, overflow},
        {"ten megabytes of digits scaled back to one by the exponent",
         "1" + std::string(ten_megabytes, '0') + "E-" + std::to_string(ten_megabytes), 1.0, ok},
        {"ten megabytes of zeros after the separator", "0." + std::string(ten_megabytes, '0'), 0.0,
         ok},
        {"a million threes after the separator", "0." + std::string(million, '3'), 1.0 / 3.0, ok},
        {"a tie decided by a digit a million places on", "9007199254740993." + zeros + "1",
         9007199254740994.0, ok},
        {"an exact tie followed by a million zeros", "9007199254740993." + zeros,
         9007199254740992.0, ok},
        {"a million zeros before the first digit, scaled back",
         "0." + zeros + "25E+" + std::to_string(million + 1), 2.5, ok},
        {"a thousand leading zeros", std::string(1000, '0') + "0.5", 0.5, ok},
    };
    for (const long_text_case& row : cases) {
        SCOPED_TRACE(row.description);
        EXPECT_TRUE(
            gives_double([&] { return text_to_double(row.text, "."); }, row.expected, row.error));
    }
}

// Random numeric texts against the C library's correctly rounded strtod.
TEST(text_to_double_random, matches_correctly_rounded_reference) {
    random_decimals random(20261213);
    for (int i = 0; i < 4000; ++i) {
        const std::string integer = random.digits(random.below(25));
        std::string fraction = random.digits(random.below(25));
        if (integer.empty() && fraction.empty()) fraction = "5";
        const int exponent = static_cast<int>(random.below(700)) - 350;
        const std::string reference_text = (random.below(2) == 0 ? "-" : "") + integer + "." +
                                           fraction + "E" + std::to_string(exponent);
        const bool comma = random.below(2) == 0;
        std::string text = reference_text;
        if (comma) text.replace(text.find('.'), 1, ",");

        const double expected = std::strtod(reference_text.c_str(), nullptr);
        SCOPED_TRACE(text);
        if (std::isinf(expected)) {
            EXPECT_TRUE(raises(overflow, [&] { return text_to_double(text, comma ? "," : "."); }));
        } else {
            EXPECT_TRUE(gives_double([&] { return text_to_double(text, comma ? "," : "."); },
                                     expected, ok));
        }
        if (::testing::Test::HasFailure()) break;  // one failing text says enough
    }
}

}  // namespace
}  // namespace tallisk_test
