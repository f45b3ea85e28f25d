// AND, OR and XOR on the 32-bit integers nearest to their operands (ties to even).

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "compute/arithmetic.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

constexpr std::int32_t ok = 0;
constexpr std::int32_t overflow = tallisk::error_number::overflow;

template <class Call>
::testing::AssertionResult gives_integer(Call&& call, std::int32_t expected, std::int32_t error) {
    if (error != 0) return raises(error, call);
    try {
        const std::int32_t actual = call();
        if (actual == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "gave " << actual << ", expected " << expected;
    } catch (const tallisk::run_time_error& failure) {
        return ::testing::AssertionFailure() << "raised run-time error " << failure.number();
    }
}

// ---- Rounding to a 32-bit integer.

struct rounding_case {
    std::string_view value;
    std::int32_t expected;
    std::int32_t error;
};

void PrintTo(const rounding_case& row, std::ostream* out) {
    *out << row.value << " -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << row.expected;
    }
}

class decimal_to_int32 : public ::testing::TestWithParam<rounding_case> {};

TEST_P(decimal_to_int32, rounds_half_to_even_within_range) {
    const rounding_case& row = GetParam();
    const decimal_value value = dec(row.value);
    EXPECT_TRUE(
        gives_integer([&] { return tallisk::decimal_to_int32(value); }, row.expected, row.error));
}

INSTANTIATE_TEST_SUITE_P(
    values, decimal_to_int32,
    ::testing::Values(
        rounding_case{"2.5", 2, ok}, rounding_case{"3.5", 4, ok}, rounding_case{"-2.5", -2, ok},
        rounding_case{"-3.5", -4, ok}, rounding_case{"0.5", 0, ok}, rounding_case{"-0.5", 0, ok},
        rounding_case{"1.5", 2, ok}, rounding_case{"2.5000000000000000000000000000", 2, ok},
        rounding_case{"2.4999999999999999999999999999", 2, ok},
        rounding_case{"2.5000000000000000000000000001", 3, ok},
        rounding_case{"-2.5000000000000000000000000001", -3, ok},
        rounding_case{"0.0000000000000000000000000001", 0, ok}, rounding_case{"-0", 0, ok},
        rounding_case{"2147483647", 2147483647, ok},
        rounding_case{"2147483647.4999999999", 2147483647, ok},
        rounding_case{"2147483646.5", 2147483646, ok}, rounding_case{"-2147483648", INT32_MIN, ok},
        rounding_case{"-2147483648.5", INT32_MIN, ok},
        rounding_case{"-2147483647.5", INT32_MIN, ok}, rounding_case{"2147483647.5", 0, overflow},
        rounding_case{"2147483648", 0, overflow},
        rounding_case{"-2147483648.5000000001", 0, overflow},
        rounding_case{"-2147483649", 0, overflow},
        // Values whose low 32 or 64 bits alone would look small.
        rounding_case{"4294967296", 0, overflow}, rounding_case{"4294967297", 0, overflow},
        rounding_case{"-4294967295", 0, overflow},
        rounding_case{"18446744073709551617", 0, overflow},
        rounding_case{"79228162514264337593543950335", 0, overflow},
        rounding_case{"-79228162514264337593543950335", 0, overflow}));

// ---- The three operations.

enum class bit_operation { bit_and, bit_or, bit_xor };

struct bitwise_case {
    bit_operation operation;
    std::string_view left;
    std::string_view right;
    std::int32_t expected;
    std::int32_t error;
};

void PrintTo(const bitwise_case& row, std::ostream* out) {
    constexpr const char* names[] = {" AND ", " OR ", " XOR "};
    *out << row.left << names[static_cast<int>(row.operation)] << row.right << " -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << row.expected;
    }
}

class bitwise : public ::testing::TestWithParam<bitwise_case> {};

TEST_P(bitwise, combines_the_patterns) {
    const bitwise_case& row = GetParam();
    const decimal_value left = dec(row.left);
    const decimal_value right = dec(row.right);
    const auto compute = [&] {
        switch (row.operation) {
            case bit_operation::bit_and:
                return tallisk::bitwise_and(left, right);
            case bit_operation::bit_or:
                return tallisk::bitwise_or(left, right);
            case bit_operation::bit_xor:
                break;
        }
        return tallisk::bitwise_xor(left, right);
    };
    EXPECT_TRUE(gives_integer(compute, row.expected, row.error));
}

constexpr auto bit_and = bit_operation::bit_and;
constexpr auto bit_or = bit_operation::bit_or;
constexpr auto bit_xor = bit_operation::bit_xor;

INSTANTIATE_TEST_SUITE_P(
    outcomes, bitwise,
    ::testing::Values(
        bitwise_case{bit_and, "7", "3", 3, ok}, bitwise_case{bit_or, "5", "3", 7, ok},
        bitwise_case{bit_xor, "5", "3", 6, ok}, bitwise_case{bit_or, "-8", "3", -5, ok},
        bitwise_case{bit_and, "-1", "255", 255, ok},
        bitwise_case{bit_xor, "2147483647", "-1", INT32_MIN, ok},
        bitwise_case{bit_and, "12", "10", 8, ok}, bitwise_case{bit_or, "12", "10", 14, ok},
        bitwise_case{bit_xor, "12", "10", 6, ok}, bitwise_case{bit_and, "2.5", "7", 2, ok},
        bitwise_case{bit_and, "3.5", "7", 4, ok}, bitwise_case{bit_or, "-2.5", "0", -2, ok},
        bitwise_case{bit_and, "-2147483648", "-1", INT32_MIN, ok},
        bitwise_case{bit_or, "-2147483648", "2147483647", -1, ok},
        bitwise_case{bit_xor, "-1", "-1", 0, ok},
        bitwise_case{bit_xor, "-2147483648", "-1", 2147483647, ok},
        bitwise_case{bit_and, "0", "0", 0, ok}, bitwise_case{bit_or, "0", "0", 0, ok}));

INSTANTIATE_TEST_SUITE_P(out_of_range, bitwise,
                         ::testing::Values(bitwise_case{bit_and, "2147483648", "1", 0, overflow},
                                           bitwise_case{bit_and, "1", "2147483648", 0, overflow},
                                           bitwise_case{bit_or, "-2147483649", "0", 0, overflow},
                                           bitwise_case{bit_xor, "0", "4294967296", 0, overflow},
                                           bitwise_case{bit_or, "2147483647.5", "0", 0, overflow},
                                           bitwise_case{bit_xor, "79228162514264337593543950335",
                                                        "1", 0, overflow}));

}  // namespace
}  // namespace tallisk_test
