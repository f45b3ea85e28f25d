// Addition, subtraction, multiplication and change of sign of decimal values: exact wherever
// the outcome fits, held by the fitting rule where it does not, 6 where even scale 0 is too small.

#include <gtest/gtest.h>

#include <string_view>

#include "compute/arithmetic.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

namespace error_number = tallisk::error_number;

constexpr std::int32_t ok = 0;
constexpr std::int32_t overflow = error_number::overflow;

enum class decimal_operation { add, subtract, multiply };

struct arithmetic_case {
    decimal_operation operation;
    std::string_view left;
    std::string_view right;
    std::string_view expected;
    std::int32_t error;
};

void PrintTo(const arithmetic_case& row, std::ostream* out) {
    constexpr const char* symbols[] = {" + ", " - ", " * "};
    *out << row.left << symbols[static_cast<int>(row.operation)] << row.right << " -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << row.expected;
    }
}

class decimal_arithmetic : public ::testing::TestWithParam<arithmetic_case> {};

TEST_P(decimal_arithmetic, gives_the_fitted_exact_outcome) {
    const arithmetic_case& row = GetParam();
    const decimal_value left = dec(row.left);
    const decimal_value right = dec(row.right);
    const auto compute = [&] {
        switch (row.operation) {
            case decimal_operation::add:
                return tallisk::add(left, right);
            case decimal_operation::subtract:
                return tallisk::subtract(left, right);
            case decimal_operation::multiply:
                break;
        }
        return tallisk::multiply(left, right);
    };
    EXPECT_TRUE(gives_decimal(compute, row.expected, row.error));
}

constexpr auto add = decimal_operation::add;
constexpr auto subtract = decimal_operation::subtract;
constexpr auto multiply = decimal_operation::multiply;

INSTANTIATE_TEST_SUITE_P(
    addition, decimal_arithmetic,
    ::testing::Values(
        arithmetic_case{add, "0.1", "0.2", "0.3", ok},
        arithmetic_case{add, "1.10", "2.20", "3.3", ok},
        arithmetic_case{add, "1.5", "0.25", "1.75", ok},
        arithmetic_case{add, "12345678901234567890", "1", "12345678901234567891", ok},
        arithmetic_case{add, "-1", "1", "0", ok}, arithmetic_case{add, "-2.5", "1", "-1.5", ok},
        arithmetic_case{add, "1", "0.0000000000000000000000000001",
                        "1.0000000000000000000000000001", ok},
        arithmetic_case{add, "7", "0.0000000000000000000000000001",
                        "7.0000000000000000000000000001", ok},
        // 8.0...01 needs 29 digits above 2^96 at scale 28: held at scale 27.
        arithmetic_case{add, "8", "0.0000000000000000000000000001", "8", ok},
        arithmetic_case{add, "7.9228162514264337593543950335", "0.0000000000000000000000000001",
                        "7.922816251426433759354395034", ok},
        arithmetic_case{add, "10000000000000000000000000000", "0.0000000000000000000000000001",
                        "10000000000000000000000000000", ok},
        arithmetic_case{add, "79228162514264337593543950335", "1", "", overflow},
        arithmetic_case{add, "-79228162514264337593543950335", "-1", "", overflow},
        arithmetic_case{add, "39614081257132168796771975168", "39614081257132168796771975168", "",
                        overflow},
        arithmetic_case{add, "39614081257132168796771975167", "39614081257132168796771975168",
                        "79228162514264337593543950335", ok},
        arithmetic_case{add, "79228162514264337593543950335", "-1", "79228162514264337593543950334",
                        ok},
        arithmetic_case{add, "79228162514264337593543950335", "0.4",
                        "79228162514264337593543950335", ok},
        arithmetic_case{add, "79228162514264337593543950335", "0.5", "", overflow},
        arithmetic_case{add, "79228162514264337593543950334", "0.5",
                        "79228162514264337593543950334", ok},
        arithmetic_case{add, "79228162514264337593543950333", "0.5",
                        "79228162514264337593543950334", ok},
        arithmetic_case{add, "-79228162514264337593543950335", "79228162514264337593543950335", "0",
                        ok}));

INSTANTIATE_TEST_SUITE_P(
    subtraction, decimal_arithmetic,
    ::testing::Values(
        arithmetic_case{subtract, "1", "0.0000000000000000000000000001",
                        "0.9999999999999999999999999999", ok},
        // 9.99...9 with 28 nines after the point does not fit at scale 28: rounded at 27.
        arithmetic_case{subtract, "10", "0.0000000000000000000000000001", "10", ok},
        arithmetic_case{subtract, "100", "0.0000000000000000000000000001", "100", ok},
        arithmetic_case{subtract, "0.3", "0.1", "0.2", ok},
        arithmetic_case{subtract, "2", "3", "-1", ok},
        arithmetic_case{subtract, "-1", "-1", "0", ok},
        arithmetic_case{subtract, "1.75", "0.25", "1.5", ok},
        arithmetic_case{subtract, "-79228162514264337593543950335", "1", "", overflow},
        arithmetic_case{subtract, "79228162514264337593543950335", "-1", "", overflow},
        arithmetic_case{subtract, "79228162514264337593543950335", "79228162514264337593543950335",
                        "0", ok},
        arithmetic_case{subtract, "0", "79228162514264337593543950335",
                        "-79228162514264337593543950335", ok},
        arithmetic_case{subtract, "-79228162514264337593543950334", "0.5",
                        "-79228162514264337593543950334", ok},
        arithmetic_case{subtract, "-79228162514264337593543950335", "0.5", "", overflow}));

INSTANTIATE_TEST_SUITE_P(
    multiplication, decimal_arithmetic,
    ::testing::Values(
        arithmetic_case{multiply, "1.5", "2", "3", ok},
        arithmetic_case{multiply, "0.1", "0.1", "0.01", ok},
        arithmetic_case{multiply, "-1.5", "2", "-3", ok},
        arithmetic_case{multiply, "-1.5", "-2", "3", ok},
        arithmetic_case{multiply, "-1", "0", "0", ok},
        arithmetic_case{multiply, "100000000000000000000", "1000000000", "", overflow},
        arithmetic_case{multiply, "12345678901234567890", "12345678901234567890", "", overflow},
        arithmetic_case{multiply, "79228162514264337593543950335", "79228162514264337593543950335",
                        "", overflow},
        arithmetic_case{multiply, "-79228162514264337593543950335",
                        "1.0000000000000000000000000001", "", overflow},
        arithmetic_case{multiply, "79228162514264337593543950335", "1",
                        "79228162514264337593543950335", ok},
        arithmetic_case{multiply, "79228162514264337593543950335", "0.5",
                        "39614081257132168796771975168", ok},
        arithmetic_case{multiply, "79228162514264337593543950333", "0.5",
                        "39614081257132168796771975166", ok},
        arithmetic_case{multiply, "0.0000000001", "0.0000000000000000000001", "0", ok},
        arithmetic_case{multiply, "0.00000000000001", "0.00000000000001",
                        "0.0000000000000000000000000001", ok},
        arithmetic_case{multiply, "0.00000000000001", "0.000000000000001", "0", ok},
        arithmetic_case{multiply, "0.000000000000005", "0.00000000000001", "0", ok},
        arithmetic_case{multiply, "0.000000000000015", "0.00000000000001",
                        "0.0000000000000000000000000002", ok},
        arithmetic_case{multiply, "0.000000000000025", "0.00000000000001",
                        "0.0000000000000000000000000002", ok},
        arithmetic_case{multiply, "-0.000000000000025", "0.00000000000001",
                        "-0.0000000000000000000000000002", ok},
        arithmetic_case{multiply, "1.0000000000000000000000000001",
                        "1.0000000000000000000000000001", "1.0000000000000000000000000002", ok},
        // The product's scale of 56 is far beyond 28, its value small: rounded at 28.
        arithmetic_case{multiply, "0.1234567890123456789012345678",
                        "0.9876543210987654321098765432", "0.1219326311370217952261850326", ok}));

// Change of sign: the sign flips, magnitude and scale stay as they are.
struct sign_case {
    std::string_view value;
    std::string_view expected;
};

class change_sign : public ::testing::TestWithParam<sign_case> {};

TEST_P(change_sign, flips_only_the_sign) {
    const decimal_value value = dec(GetParam().value);
    const decimal_value changed = tallisk::change_sign(value);
    EXPECT_TRUE(same_value(changed, dec(GetParam().expected)));
    EXPECT_EQ(changed.scale, value.scale);
    EXPECT_EQ(changed.magnitude, value.magnitude);
}

INSTANTIATE_TEST_SUITE_P(
    values, change_sign,
    ::testing::Values(
        sign_case{"1.50", "-1.5"}, sign_case{"-2", "2"}, sign_case{"0", "0"},
        sign_case{"0.0000000000000000000000000001", "-0.0000000000000000000000000001"},
        sign_case{"79228162514264337593543950335", "-79228162514264337593543950335"},
        sign_case{"-79228162514264337593543950335", "79228162514264337593543950335"},
        sign_case{"-7.9228162514264337593543950335", "7.9228162514264337593543950335"}));

}  // namespace
}  // namespace tallisk_test
