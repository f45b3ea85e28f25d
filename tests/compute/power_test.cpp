// Power: both operands as doubles, the outcome always a double; the failures of a result with
// no finite real value.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string_view>

#include "compute/arithmetic.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

namespace error_number = tallisk::error_number;

constexpr std::int32_t ok = 0;
constexpr std::int32_t invalid = error_number::invalid_argument;
constexpr std::int32_t overflow = error_number::overflow;
constexpr std::int32_t by_zero = error_number::division_by_zero;

// The math library's last bit is its own affair; the texts show 15 digits. A few units in the
// last place are allowed, zero must be zero, and the sign must be right.
::testing::AssertionResult near(double actual, double expected) {
    const bool equal_enough =
        expected == 0 ? actual == 0 : std::fabs(actual - expected) <= 1e-15 * std::fabs(expected);
    if (equal_enough) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gave " << ::testing::PrintToString(actual)
                                         << ", expected " << ::testing::PrintToString(expected);
}

template <class Call>
::testing::AssertionResult gives_near(Call&& call, double expected, std::int32_t error) {
    if (error != 0) return raises(error, call);
    try {
        return near(call(), expected);
    } catch (const tallisk::run_time_error& failure) {
        return ::testing::AssertionFailure() << "raised run-time error " << failure.number();
    }
}

struct power_case {
    std::string_view base;
    std::string_view exponent;
    double expected;
    std::int32_t error;
};

void PrintTo(const power_case& row, std::ostream* out) {
    *out << row.base << " ^ " << row.exponent << " -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << ::testing::PrintToString(row.expected);
    }
}

class power : public ::testing::TestWithParam<power_case> {};

TEST_P(power, gives_the_double_outcome) {
    const power_case& row = GetParam();
    const decimal_value base = dec(row.base);
    const decimal_value exponent = dec(row.exponent);
    EXPECT_TRUE(
        gives_near([&] { return tallisk::power(base, exponent); }, row.expected, row.error));
}

INSTANTIATE_TEST_SUITE_P(
    outcomes, power,
    ::testing::Values(power_case{"2", "10", 1024.0, ok},
                      power_case{"2", "0.5", 1.4142135623730951, ok},
                      power_case{"10", "14", 1e14, ok}, power_case{"10", "15", 1e15, ok},
                      power_case{"-8", "3", -512.0, ok}, power_case{"-2", "2", 4.0, ok},
                      power_case{"-2", "-1", -0.5, ok}, power_case{"2", "-1", 0.5, ok},
                      power_case{"0", "0", 1.0, ok}, power_case{"-0", "0", 1.0, ok},
                      power_case{"0", "2", 0.0, ok}, power_case{"0", "0.5", 0.0, ok},
                      power_case{"1.5", "2", 2.25, ok}, power_case{"4", "0.5", 2.0, ok},
                      power_case{"12345678901234567891", "1", 12345678901234567891.0, ok},
                      power_case{"12345678901234567890", "2", 1.5241578753238834e38, ok},
                      power_case{"79228162514264337593543950335", "10", 9.7453140114e288, ok},
                      power_case{"-1", "10000000000000000000000000000", 1.0, ok},
                      power_case{"2", "1023", 8.98846567431158e307, ok}));

INSTANTIATE_TEST_SUITE_P(
    range_limits, power,
    ::testing::Values(power_case{"10", "400", 0, overflow}, power_case{"10", "309", 0, overflow},
                      power_case{"-10", "309", 0, overflow}, power_case{"2", "1024", 0, overflow},
                      power_case{"0.1", "400", 0.0, ok}, power_case{"10", "-400", 0.0, ok},
                      power_case{"-10", "-401", 0.0, ok},
                      power_case{"79228162514264337593543950335", "12", 0, overflow},
                      power_case{"0.0000000000000000000000000001", "20", 0.0, ok}));

// No finite real outcome: a zero base with a negative exponent, a negative base with an
// exponent that is not a whole number.
INSTANTIATE_TEST_SUITE_P(
    no_real_outcome, power,
    ::testing::Values(power_case{"0", "-1", 0, by_zero}, power_case{"0", "-0.5", 0, by_zero},
                      power_case{"-0", "-2", 0, by_zero},
                      power_case{"0", "-79228162514264337593543950335", 0, by_zero},
                      power_case{"-8", "0.5", 0, invalid},
                      power_case{"-8", "0.3333333333333333333333333333", 0, invalid},
                      power_case{"-2", "-0.5", 0, invalid},
                      power_case{"-0.0000000000000000000000000001", "1.5", 0, invalid}));

// Square and cube take their exponent exactly and never fail.
struct integer_power_case {
    std::string_view base;
    int exponent;
    double expected;
};

class integer_power : public ::testing::TestWithParam<integer_power_case> {};

TEST_P(integer_power, gives_the_double_outcome) {
    const integer_power_case& row = GetParam();
    const decimal_value base = dec(row.base);
    EXPECT_TRUE(gives_near([&] { return tallisk::power(base, row.exponent); }, row.expected, ok));
}

INSTANTIATE_TEST_SUITE_P(
    squares_and_cubes, integer_power,
    ::testing::Values(integer_power_case{"1.5", 2, 2.25}, integer_power_case{"-3", 2, 9.0},
                      integer_power_case{"-2", 3, -8.0}, integer_power_case{"0", 2, 0.0},
                      integer_power_case{"0", 3, 0.0}, integer_power_case{"0.5", 3, 0.125},
                      integer_power_case{"12345678901234567890", 2, 1.5241578753238834e38},
                      integer_power_case{"79228162514264337593543950335", 2, 6.277101735386681e57},
                      integer_power_case{"-79228162514264337593543950335", 3,
                                         -4.9732323640978664e86},
                      integer_power_case{"0.0000000000000000000000000001", 3, 1e-84}));

}  // namespace
}  // namespace tallisk_test
