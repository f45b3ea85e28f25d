// decimal_value: equality of values across representations, and decimal_to_double.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

decimal_value make(bool negative, int scale, std::string_view magnitude) {
    decimal_value value;
    value.negative = negative;
    value.scale = static_cast<std::uint8_t>(scale);
    value.magnitude = uint128_of(magnitude);
    return value;
}

struct equality_case {
    decimal_value left;
    decimal_value right;
    bool equal;
};

void PrintTo(const equality_case& row, std::ostream* out) {
    tallisk::PrintTo(row.left, out);
    *out << (row.equal ? " == " : " != ");
    tallisk::PrintTo(row.right, out);
}

class decimal_equality : public ::testing::TestWithParam<equality_case> {};

TEST_P(decimal_equality, compares_values_not_representations) {
    const equality_case& row = GetParam();
    EXPECT_EQ(row.left == row.right, row.equal);
    EXPECT_EQ(row.right == row.left, row.equal);
}

constexpr const char* max_digits = "79228162514264337593543950335";

INSTANTIATE_TEST_SUITE_P(
    pairs, decimal_equality,
    ::testing::Values(
        equality_case{make(false, 1, "15"), make(false, 2, "150"), true},
        equality_case{make(false, 1, "15"), make(false, 2, "151"), false},
        equality_case{make(false, 1, "15"), make(true, 1, "15"), false},
        equality_case{make(true, 0, "0"), make(false, 0, "0"), true},
        equality_case{make(true, 28, "0"), make(false, 0, "0"), true},
        equality_case{make(false, 0, "1"), make(false, 28, "10000000000000000000000000000"), true},
        equality_case{make(false, 0, "1"), make(false, 28, "10000000000000000000000000001"), false},
        equality_case{make(false, 0, max_digits), make(false, 0, max_digits), true},
        equality_case{make(false, 0, max_digits), make(false, 28, max_digits), false},
        equality_case{make(false, 0, max_digits), make(true, 0, max_digits), false},
        equality_case{make(false, 0, "7"), make(false, 28, "70000000000000000000000000000"), true},
        equality_case{make(false, 28, "1"), make(false, 0, "0"), false},
        equality_case{make(false, 28, "1"), make(true, 28, "1"), false}));

TEST(decimal_value_zero, is_zero_for_every_scale_and_sign) {
    EXPECT_TRUE(make(false, 0, "0").is_zero());
    EXPECT_TRUE(make(true, 28, "0").is_zero());
    EXPECT_FALSE(make(false, 28, "1").is_zero());
    EXPECT_FALSE(make(true, 0, max_digits).is_zero());
}

struct to_double_case {
    std::string_view value;
    double expected;
};

void PrintTo(const to_double_case& row, std::ostream* out) {
    *out << row.value << " -> " << ::testing::PrintToString(row.expected);
}

class decimal_to_double : public ::testing::TestWithParam<to_double_case> {};

TEST_P(decimal_to_double, gives_the_nearest_double) {
    const to_double_case& row = GetParam();
    EXPECT_EQ(tallisk::decimal_to_double(dec(row.value)), row.expected) << row.value;
}

INSTANTIATE_TEST_SUITE_P(
    values, decimal_to_double,
    ::testing::Values(
        to_double_case{"0", 0.0}, to_double_case{"-0", 0.0}, to_double_case{"0.1", 0.1},
        to_double_case{"0.3000000000000000000000000000", 0.3}, to_double_case{"-1.5", -1.5},
        to_double_case{"79228162514264337593543950335", 79228162514264337593543950335.0},
        to_double_case{"7.9228162514264337593543950335", 7.9228162514264337593543950335},
        to_double_case{"0.0000000000000000000000000001", 1e-28},
        to_double_case{"3.14159265358979", 3.14159265358979},
        to_double_case{"12345678901234567891", 12345678901234567891.0},
        // Halfway between two doubles, and just above: 2^53 + 1.
        to_double_case{"9007199254740993", 9007199254740992.0},
        to_double_case{"9007199254740993.000000000001", 9007199254740994.0},
        to_double_case{"0.1000000000000000055511151231", 0.1}));

}  // namespace
}  // namespace tallisk_test
