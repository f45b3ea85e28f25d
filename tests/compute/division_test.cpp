// Division of decimal values: 11 for a zero divisor, otherwise the exact quotient held by the
// fitting rule (at most 29 significant digits), 6 when its integer part is too large.

#include <gtest/gtest.h>

#include <string_view>

#include "compute/arithmetic.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

namespace error_number = tallisk::error_number;

constexpr std::int32_t ok = 0;
constexpr std::int32_t overflow = error_number::overflow;
constexpr std::int32_t by_zero = error_number::division_by_zero;

struct division_case {
    std::string_view left;
    std::string_view right;
    std::string_view expected;
    std::int32_t error;
};

void PrintTo(const division_case& row, std::ostream* out) {
    *out << row.left << " / " << row.right << " -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << row.expected;
    }
}

class division : public ::testing::TestWithParam<division_case> {};

TEST_P(division, gives_the_fitted_quotient) {
    const division_case& row = GetParam();
    const decimal_value left = dec(row.left);
    const decimal_value right = dec(row.right);
    EXPECT_TRUE(
        gives_decimal([&] { return tallisk::divide(left, right); }, row.expected, row.error));
}

INSTANTIATE_TEST_SUITE_P(
    exact_quotients, division,
    ::testing::Values(
        division_case{"10", "4", "2.5", ok}, division_case{"1", "8", "0.125", ok},
        division_case{"0", "5", "0", ok}, division_case{"-0", "5", "0", ok},
        division_case{"0", "-0.0000000000000000000000000001", "0", ok},
        division_case{"-1", "4", "-0.25", ok}, division_case{"1", "-4", "-0.25", ok},
        division_case{"-1", "-4", "0.25", ok}, division_case{"1.5", "0.5", "3", ok},
        division_case{"79228162514264337593543950335", "1", "79228162514264337593543950335", ok},
        division_case{"79228162514264337593543950335", "-79228162514264337593543950335", "-1", ok},
        division_case{"79228162514264337593543950335", "3", "26409387504754779197847983445", ok},
        division_case{"79228162514264337593543950335", "10", "7922816251426433759354395033.5", ok},
        division_case{"1", "0.0000000000000000000000000001", "10000000000000000000000000000", ok},
        division_case{"0.0000000000000000000000000001", "1", "0.0000000000000000000000000001",
                      ok}));

INSTANTIATE_TEST_SUITE_P(
    rounded_quotients, division,
    ::testing::Values(
        division_case{"1", "3", "0.3333333333333333333333333333", ok},
        division_case{"2", "3", "0.6666666666666666666666666667", ok},
        division_case{"10", "3", "3.3333333333333333333333333333", ok},
        division_case{"100", "3", "33.333333333333333333333333333", ok},
        division_case{"-2", "3", "-0.6666666666666666666666666667", ok},
        division_case{"1", "7", "0.1428571428571428571428571429", ok},
        division_case{"22", "7", "3.1428571428571428571428571429", ok},
        division_case{"0.0000000000000000000000000001", "0.0000000000000000000000000003",
                      "0.3333333333333333333333333333", ok},
        // Ties of the 29th fraction digit go to the even neighbour.
        division_case{"0.0000000000000000000000000001", "2", "0", ok},
        division_case{"0.0000000000000000000000000003", "2", "0.0000000000000000000000000002", ok},
        division_case{"0.0000000000000000000000000005", "2", "0.0000000000000000000000000002", ok},
        division_case{"-0.0000000000000000000000000003", "2", "-0.0000000000000000000000000002",
                      ok},
        // 1 / (2^96 - 1) is below half the smallest magnitude; 4 / (2^96 - 1) is above it.
        division_case{"1", "79228162514264337593543950335", "0", ok},
        division_case{"4", "79228162514264337593543950335", "0.0000000000000000000000000001", ok},
        division_case{"79228162514264337593543950335", "79228162514264337593543950334",
                      "1.0000000000000000000000000000", ok},
        division_case{"7.9228162514264337593543950335", "0.9999999999999999999999999999",
                      "7.922816251426433759354395034", ok}));

INSTANTIATE_TEST_SUITE_P(
    failures, division,
    ::testing::Values(division_case{"1", "0", "", by_zero}, division_case{"0", "0", "", by_zero},
                      division_case{"-1", "0", "", by_zero},
                      division_case{"79228162514264337593543950335", "0.0000", "", by_zero},
                      division_case{"1", "-0", "", by_zero},
                      division_case{"10", "0.0000000000000000000000000001", "", overflow},
                      division_case{"79228162514264337593543950335", "0.5", "", overflow},
                      division_case{"79228162514264337593543950335",
                                    "0.9999999999999999999999999999", "", overflow},
                      division_case{"-79228162514264337593543950335", "0.1", "", overflow},
                      division_case{"39614081257132168796771975168", "0.5", "", overflow}));

}  // namespace
}  // namespace tallisk_test
