// Random operands and texts checked against the exact reference in exact_decimal.h: the exact
// result computed with GMP's integers of any size, then held by the fitting rule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "compute/arithmetic.h"
#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"
#include "tests/compute/random_decimals.h"
#include "tests/exact/exact_decimal.h"

namespace tallisk_test {
namespace {

namespace error_number = tallisk::error_number;

constexpr int cases_per_operation = 4000;
constexpr int reported_mismatches = 10;

// The library's outcome of one case against the expected one (nullopt: overflow expected).
::testing::AssertionResult matches(const std::function<decimal_value()>& call,
                                   const std::optional<decimal_value>& expected) {
    if (!expected) return raises(error_number::overflow, call);
    try {
        const decimal_value actual = call();
        auto same = same_value(actual, *expected);
        if (!same) return same;
        // The shown text, too: the library's against the reference's.
        const std::string text = tallisk::number_to_text(actual, ".");
        if (text != plain_text(*expected)) {
            return ::testing::AssertionFailure()
                   << "text \"" << text << "\", expected \"" << plain_text(*expected) << '"';
        }
        return ::testing::AssertionSuccess();
    } catch (const tallisk::run_time_error& failure) {
        return ::testing::AssertionFailure() << "raised run-time error " << failure.number()
                                             << ", expected " << plain_text(*expected);
    }
}

// Runs one operation over random operand pairs; reports the first few mismatches in full.
void cross_check(
    std::uint64_t seed, const char* symbol,
    const std::function<decimal_value(const decimal_value&, const decimal_value&)>& operation,
    const std::function<std::optional<decimal_value>(const exact_decimal&, const exact_decimal&)>&
        reference,
    bool divisor_may_be_zero = false) {
    random_decimals random(seed);
    int mismatches = 0;
    for (int i = 0; i < cases_per_operation; ++i) {
        const decimal_value left = random.decimal();
        const decimal_value right = random.decimal();
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        if (divisor_may_be_zero && right.magnitude == 0) {
            result = raises(error_number::division_by_zero, [&] { return operation(left, right); });
        } else {
            result = matches([&] { return operation(left, right); },
                             reference(exact(left), exact(right)));
        }
        if (!result && ++mismatches <= reported_mismatches) {
            ADD_FAILURE() << ::testing::PrintToString(left) << symbol
                          << ::testing::PrintToString(right) << ": " << result.message();
        }
    }
    EXPECT_EQ(mismatches, 0) << "cases that differ from the exact reference";
}

// The reference itself on the documented quotients, so that agreement with it means something.
TEST(exact_reference, holds_known_quotients) {
    const auto quotient = [](const char* left, const char* right) {
        return plain_text(*fitted_quotient(exact(dec(left)), exact(dec(right))));
    };
    EXPECT_EQ(quotient("1", "3"), "0.3333333333333333333333333333");
    EXPECT_EQ(quotient("2", "3"), "0.6666666666666666666666666667");
    EXPECT_EQ(quotient("100", "3"), "33.333333333333333333333333333");
    EXPECT_EQ(quotient("0.0000000000000000000000000001", "2"), "0");
    EXPECT_EQ(quotient("0.0000000000000000000000000003", "2"), "0.0000000000000000000000000002");
    EXPECT_FALSE(fitted_quotient(exact(dec("10")), exact(dec("0.0000000000000000000000000001"))));
    EXPECT_EQ(
        plain_text(*fit(exact_sum(exact(dec("8")), exact(dec("0.0000000000000000000000000001"))))),
        "8");
    // The bridge between the library's 128-bit magnitudes and GMP's integers, at its edges.
    const tallisk::uint128 all_bits = ~tallisk::uint128{0};
    EXPECT_EQ(to_integer(all_bits).get_str(), "340282366920938463463374607431768211455");
    EXPECT_EQ(to_integer(tallisk::uint128{1} << 64).get_str(), "18446744073709551616");
    EXPECT_TRUE(to_uint128(to_integer(all_bits)) == all_bits);
    EXPECT_TRUE(to_uint128(to_integer(decimal_value::max_magnitude)) ==
                decimal_value::max_magnitude);
    EXPECT_FALSE(to_uint128(to_integer(all_bits) + 1));
}

TEST(exact_cross_check, addition) {
    cross_check(
        1, " + ", [](const auto& l, const auto& r) { return tallisk::add(l, r); },
        [](const exact_decimal& l, const exact_decimal& r) { return fit(exact_sum(l, r)); });
}

TEST(exact_cross_check, subtraction) {
    cross_check(
        2, " - ", [](const auto& l, const auto& r) { return tallisk::subtract(l, r); },
        [](const exact_decimal& l, const exact_decimal& r) {
            return fit(exact_sum(l, exact_negation(r)));
        });
}

TEST(exact_cross_check, multiplication) {
    cross_check(
        3, " * ", [](const auto& l, const auto& r) { return tallisk::multiply(l, r); },
        [](const exact_decimal& l, const exact_decimal& r) { return fit(exact_product(l, r)); });
}

TEST(exact_cross_check, division) {
    cross_check(
        4, " / ", [](const auto& l, const auto& r) { return tallisk::divide(l, r); },
        [](const exact_decimal& l, const exact_decimal& r) { return fitted_quotient(l, r); }, true);
}

// Typed texts with more digits than fit, exponents, blanks and both separators.
TEST(exact_cross_check, text_to_decimal) {
    random_decimals random(5);
    int mismatches = 0;
    for (int i = 0; i < cases_per_operation; ++i) {
        const bool negative = random.below(2) == 1;
        std::string integer = random.digits(random.below(36));
        std::string fraction = random.digits(random.below(40));
        // Now and then a tie: a 5 followed only by zeros at the end of the digits.
        if (random.below(4) == 0) fraction += "5" + std::string(random.below(4), '0');
        if (integer.empty() && fraction.empty()) integer = "0";
        const int exponent = static_cast<int>(random.below(121)) - 60;
        const std::string separator = random.below(2) == 0 ? "." : ",";

        std::string text = std::string(random.below(3), ' ');
        if (negative) {
            text += '-';
        } else if (random.below(2) == 0) {
            text += '+';
        }
        text += integer + separator + fraction;
        if (exponent != 0 || random.below(2) == 0) {
            text += random.below(2) == 0 ? "E" : "e";
            text += exponent < 0 ? "-" : (random.below(2) == 0 ? "+" : "");
            text += std::string(random.below(2), '0') + std::to_string(std::abs(exponent));
        }
        text += std::string(random.below(3), ' ');

        // The value is digits * 10^(exponent - number of fraction digits).
        const mpz_class digits(integer + fraction, 10);
        const int power = exponent - static_cast<int>(fraction.size());
        const std::optional<decimal_value> expected =
            power >= 0 ? fit(negative, digits * power_of_ten(power), mpz_class(1))
                       : fit(negative, digits, power_of_ten(-power));

        const auto result =
            matches([&] { return tallisk::text_to_decimal(text, separator); }, expected);
        if (!result && ++mismatches <= reported_mismatches) {
            ADD_FAILURE() << '"' << text << "\": " << result.message();
        }
    }
    EXPECT_EQ(mismatches, 0) << "texts that differ from the exact reference";
}

// decimal_to_double against the C library's correctly rounded strtod of the exact digits.
TEST(exact_cross_check, decimal_to_double) {
    random_decimals random(6);
    int mismatches = 0;
    for (int i = 0; i < cases_per_operation; ++i) {
        const decimal_value value = random.decimal();
        const double expected = std::strtod(plain_text(value).c_str(), nullptr);
        const double actual = tallisk::decimal_to_double(value);
        if (actual != expected && ++mismatches <= reported_mismatches) {
            ADD_FAILURE() << ::testing::PrintToString(value) << " gave "
                          << ::testing::PrintToString(actual) << ", expected "
                          << ::testing::PrintToString(expected);
        }
    }
    EXPECT_EQ(mismatches, 0) << "values whose double is not the nearest";
}

// Equality against the reference's comparison, with pairs made equal by rescaling.
TEST(exact_cross_check, equality) {
    random_decimals random(7);
    int mismatches = 0;
    for (int i = 0; i < cases_per_operation; ++i) {
        const decimal_value left = random.decimal();
        decimal_value right = random.decimal();
        switch (random.below(3)) {
            case 0: {  // the same value at a larger scale, where it fits
                right = left;
                while (right.scale < decimal_value::max_scale &&
                       right.magnitude <= decimal_value::max_magnitude / 10 && random.below(4)) {
                    right.magnitude *= 10;
                    ++right.scale;
                }
                break;
            }
            case 1:  // one unit of the last place apart
                right = left;
                right.magnitude = left.magnitude == 0 ? 1 : left.magnitude - 1;
                break;
            default:
                break;
        }
        const exact_decimal difference = exact_sum(exact(left), exact_negation(exact(right)));
        const bool expected = sgn(difference.magnitude) == 0;
        if ((left == right) != expected && ++mismatches <= reported_mismatches) {
            ADD_FAILURE() << ::testing::PrintToString(left) << (expected ? " == " : " != ")
                          << ::testing::PrintToString(right);
        }
    }
    EXPECT_EQ(mismatches, 0) << "pairs compared wrongly";
}

}  // namespace
}  // namespace tallisk_test
