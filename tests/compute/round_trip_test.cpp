// Texts written by number_to_text read back: a decimal value's text gives an equal value, and a
// double's or single's text gives a number within its last shown digit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"
#include "tests/compute/random_decimals.h"

namespace tallisk_test {
namespace {

using tallisk::number_to_text;
using tallisk::number_value;

constexpr int cases = 5000;

TEST(round_trip, decimal_text_converts_back_to_an_equal_value) {
    random_decimals random(11);
    for (int i = 0; i < cases; ++i) {
        const decimal_value value = random.decimal();
        const std::string_view separator = random.below(2) == 0 ? "." : ",";
        const std::string text = number_to_text(number_value{value}, separator);
        SCOPED_TRACE(::testing::PrintToString(value) + " written \"" + text + "\"");
        EXPECT_EQ(text, plain_text(value, separator));
        EXPECT_TRUE(tallisk::is_numeric_text(text, separator));
        try {
            EXPECT_TRUE(same_value(tallisk::text_to_decimal(text, separator), value));
        } catch (const tallisk::run_time_error& failure) {
            ADD_FAILURE() << "raised run-time error " << failure.number();
        }
        if (::testing::Test::HasFailure()) break;  // one failing value says enough
    }
}

// Within half a unit of the last of the shown significant digits (plus the reading's own
// rounding); a text that reads back out of range must be the largest values rounded up.
void expect_binary_round_trip(double value, int significant, std::string_view separator) {
    const std::string text =
        significant == 15 ? number_to_text(number_value{value}, separator)
                          : number_to_text(number_value{static_cast<float>(value)}, separator);
    SCOPED_TRACE(::testing::PrintToString(value) + " written \"" + text + "\"");
    ASSERT_TRUE(tallisk::is_numeric_text(text, separator));
    try {
        const double back = tallisk::text_to_double(text, separator);
        const double allowed = std::fabs(value) * (0.5 * std::pow(10.0, 1 - significant) + 1e-16);
        EXPECT_TRUE(back == value || std::fabs(back - value) <= allowed)
            << "read back as " << ::testing::PrintToString(back);
    } catch (const tallisk::run_time_error& failure) {
        EXPECT_EQ(failure.number(), tallisk::error_number::overflow);
        EXPECT_GT(std::fabs(value), 1.7976931348623e308);
    }
}

TEST(round_trip, double_and_single_texts_read_back_within_their_digits) {
    random_decimals random(12);
    for (int i = 0; i < cases; ++i) {
        double value;
        const auto pattern = static_cast<std::uint64_t>(random.bits(64));
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string_view separator = random.below(2) == 0 ? "." : ",";
        expect_binary_round_trip(value, 15, separator);
        const auto single = static_cast<float>(value);
        if (std::isfinite(single)) expect_binary_round_trip(single, 7, separator);
        if (::testing::Test::HasFailure()) break;  // one failing value says enough
    }
}

}  // namespace
}  // namespace tallisk_test
