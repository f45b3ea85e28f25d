// text_to_decimal: the value of a numeric text held by the fitting rule, at its limits, and for
// texts far larger than any decimal value.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

using tallisk::text_to_decimal;
namespace error_number = tallisk::error_number;

struct decimal_case {
    std::string_view text;
    std::string_view separator;
    std::string_view expected;  // a plain literal; unused when error is set
    std::int32_t error;
};

void PrintTo(const decimal_case& row, std::ostream* out) {
    *out << '"' << row.text << "\" (separator \"" << row.separator << "\") -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << row.expected;
    }
}

class text_to_decimal_values : public ::testing::TestWithParam<decimal_case> {};

TEST_P(text_to_decimal_values, gives_the_fitted_value) {
    const decimal_case& row = GetParam();
    EXPECT_TRUE(gives_decimal([&] { return text_to_decimal(row.text, row.separator); },
                              row.expected, row.error));
}

constexpr std::int32_t ok = 0;
constexpr std::int32_t overflow = error_number::overflow;
constexpr std::int32_t mismatch = error_number::type_mismatch;

INSTANTIATE_TEST_SUITE_P(
    plain_texts, text_to_decimal_values,
    ::testing::Values(decimal_case{"1.50", ".", "1.5", ok}, decimal_case{"-0", ".", "0", ok},
                      decimal_case{"+5", ".", "5", ok}, decimal_case{" 12 ", ".", "12", ok},
                      decimal_case{"5.", ".", "5", ok}, decimal_case{".5", ".", "0.5", ok},
                      decimal_case{"  -.25  ", ".", "-0.25", ok},
                      decimal_case{"000000000000000000000000000000000000000001", ".", "1", ok},
                      decimal_case{"0.30000000000000000000000000000000000000", ".", "0.3", ok},
                      decimal_case{"12345678901234567891", ".", "12345678901234567891", ok},
                      decimal_case{"1,50", ",", "1.5", ok}, decimal_case{" ,5 ", ",", "0.5", ok},
                      decimal_case{"-7,", ",", "-7", ok}));

INSTANTIATE_TEST_SUITE_P(
    exponents, text_to_decimal_values,
    ::testing::Values(
        decimal_case{"1E5", ".", "100000", ok}, decimal_case{"1e+5", ".", "100000", ok},
        decimal_case{"1E-5", ".", "0.00001", ok}, decimal_case{"-.5e1", ".", "-5", ok},
        decimal_case{"100E-2", ".", "1", ok}, decimal_case{"0.001E3", ".", "1", ok},
        decimal_case{"1E+0", ".", "1", ok}, decimal_case{"1E-0", ".", "1", ok},
        decimal_case{"1,5E+1", ",", "15", ok},
        decimal_case{"1.23456789012346E+15", ".", "1234567890123460", ok},
        decimal_case{"1E+28", ".", "10000000000000000000000000000", ok},
        decimal_case{"-1E+28", ".", "-10000000000000000000000000000", ok},
        decimal_case{"1E+29", ".", "", overflow}, decimal_case{"0.1E+30", ".", "", overflow},
        decimal_case{"1E+30", ".", "", overflow}, decimal_case{"1E+400", ".", "", overflow},
        decimal_case{"7.9228162514264337593543950335E+28", ".", "79228162514264337593543950335",
                     ok},
        decimal_case{"7.9228162514264337593543950336E+28", ".", "", overflow},
        decimal_case{"1E-28", ".", "0.0000000000000000000000000001", ok},
        decimal_case{"123E-30", ".", "0.0000000000000000000000000001", ok},
        decimal_case{"1.5E-28", ".", "0.0000000000000000000000000002", ok},
        decimal_case{"2.5E-28", ".", "0.0000000000000000000000000002", ok},
        decimal_case{"2.50000000000001E-28", ".", "0.0000000000000000000000000003", ok},
        decimal_case{"1E-29", ".", "0", ok}, decimal_case{"5E-29", ".", "0", ok},
        decimal_case{"5.000001E-29", ".", "0.0000000000000000000000000001", ok},
        decimal_case{"-5E-29", ".", "0", ok}, decimal_case{"1E-400", ".", "0", ok},
        decimal_case{"12345678901234567890123456789012345678901234567890E-21", ".",
                     "12345678901234567890123456789", ok},
        // Exponents with leading zeros or more digits than any integer type.
        decimal_case{"1E000000000000000000000000000000002", ".", "100", ok},
        decimal_case{"1E-000000000000000000000000000000002", ".", "0.01", ok},
        decimal_case{"1E99999999999999999999", ".", "", overflow},
        decimal_case{"1E-99999999999999999999", ".", "0", ok},
        decimal_case{"0E99999999999999999999", ".", "0", ok},
        decimal_case{"0.000E+99999999999999999999999", ".", "0", ok},
        decimal_case{"1E4294967297", ".", "", overflow},  // 2^32 + 1
        decimal_case{"1E-4294967297", ".", "0", ok},
        decimal_case{"1E9223372036854775807", ".", "", overflow},  // 2^63 - 1
        decimal_case{"1E-9223372036854775808", ".", "0", ok},
        decimal_case{"1E18446744073709551617", ".", "", overflow},  // 2^64 + 1
        decimal_case{"1E-18446744073709551617", ".", "0", ok}));

// The largest magnitude, the smallest one, and ties of the discarded part (half to even).
INSTANTIATE_TEST_SUITE_P(
    fitting_limits, text_to_decimal_values,
    ::testing::Values(
        decimal_case{"79228162514264337593543950335", ".", "79228162514264337593543950335", ok},
        decimal_case{"-79228162514264337593543950335", ".", "-79228162514264337593543950335", ok},
        decimal_case{"79228162514264337593543950336", ".", "", overflow},
        decimal_case{"-79228162514264337593543950336", ".", "", overflow},
        decimal_case{"792281625142643375935439503350", ".", "", overflow},
        decimal_case{"79228162514264337593543950335.4999999999", ".",
                     "79228162514264337593543950335", ok},
        decimal_case{"79228162514264337593543950335.5", ".", "", overflow},
        decimal_case{"-79228162514264337593543950335.5", ".", "", overflow},
        decimal_case{"79228162514264337593543950334.5", ".", "79228162514264337593543950334", ok},
        decimal_case{"79228162514264337593543950333.5", ".", "79228162514264337593543950334", ok},
        decimal_case{"7922816251426433759354395033.55", ".", "7922816251426433759354395034", ok},
        decimal_case{"7.9228162514264337593543950335", ".", "7.9228162514264337593543950335", ok},
        // 30 significant digits: the tie at scale 28 rounds up to 2^96, which does not fit,
        // so the value is held at scale 27.
        decimal_case{"7.92281625142643375935439503355", ".", "7.922816251426433759354395034", ok},
        decimal_case{"7.92281625142643375935439503345", ".", "7.9228162514264337593543950334", ok},
        decimal_case{"0.12345678901234567890123456789", ".", "0.1234567890123456789012345679", ok},
        decimal_case{"1.23456789012345678901234567891", ".", "1.2345678901234567890123456789", ok},
        decimal_case{"9.99999999999999999999999999995", ".", "10", ok},
        decimal_case{"0.99999999999999999999999999995", ".", "1", ok},
        decimal_case{"0.99999999999999999999999999985", ".", "0.9999999999999999999999999998", ok},
        decimal_case{"0.0000000000000000000000000001", ".", "0.0000000000000000000000000001", ok},
        decimal_case{"-0.0000000000000000000000000001", ".", "-0.0000000000000000000000000001", ok},
        decimal_case{"0.00000000000000000000000000005", ".", "0", ok},
        decimal_case{"-0.00000000000000000000000000005", ".", "0", ok},
        decimal_case{"0.00000000000000000000000000015", ".", "0.0000000000000000000000000002", ok},
        decimal_case{"0.00000000000000000000000000025", ".", "0.0000000000000000000000000002", ok},
        decimal_case{"0.000000000000000000000000000050000000001", ".",
                     "0.0000000000000000000000000001", ok},
        decimal_case{"0.000000000000000000000000000049999999999", ".", "0", ok},
        decimal_case{"0,00000000000000000000000000015", ",", "0.0000000000000000000000000002",
                     ok}));

INSTANTIATE_TEST_SUITE_P(
    not_numbers, text_to_decimal_values,
    ::testing::Values(decimal_case{"", ".", "", mismatch}, decimal_case{" ", ".", "", mismatch},
                      decimal_case{"abc", ".", "", mismatch}, decimal_case{".", ".", "", mismatch},
                      decimal_case{"-", ".", "", mismatch},
                      decimal_case{"1.5.5", ".", "", mismatch},
                      decimal_case{"1,5", ".", "", mismatch},
                      decimal_case{"1.5", ",", "", mismatch},
                      decimal_case{"1.1", ",", "", mismatch}, decimal_case{"1e", ".", "", mismatch},
                      decimal_case{"\t1", ".", "", mismatch},
                      // Too large and malformed at once: the form is judged first.
                      decimal_case{"1E+30x", ".", "", mismatch}));

// Texts far longer than any number: each still gets its exact value or the right error.
struct long_text_case {
    std::string description;
    std::string text;
    std::string expected;
    std::int32_t error;
};

TEST(text_to_decimal_long_texts, give_exact_values) {
    constexpr std::size_t ten_megabytes = 10 * 1024 * 1024;
    constexpr std::size_t million = 1'000'000;
    const std::string zeros(million, '0');
    const std::string thousand_zeros(1000, '0');

    const long_text_case cases[] = {
        {"ten megabytes of digits", "1" + std::string(ten_megabytes - 1, '0'), "", overflow},
        {"ten megabytes of digits scaled back to one by the exponent",
         "1" + std::string(ten_megabytes, '0') + "E-" + std::to_string(ten_megabytes), "1", ok},
        {"ten megabytes of zeros", std::string(ten_megabytes, '0'), "0", ok},
        {"ten megabytes of digits and a letter", std::string(ten_megabytes, '7') + "x", "",
         mismatch},
        {"a million threes after the separator", "0." + std::string(million, '3'),
         "0.3333333333333333333333333333", ok},
        {"a million nines after the separator", "0." + std::string(million, '9'), "1", ok},
        {"a tie decided by a digit a million places on",
         "0.00000000000000000000000000005" + zeros + "1", "0.0000000000000000000000000001", ok},
        {"an exact tie followed by a million zeros", "0.00000000000000000000000000005" + zeros, "0",
         ok},
        {"a million zeros before the first digit, scaled back",
         "0." + zeros + "1E+" + std::to_string(million + 1), "1", ok},
        {"a thousand leading zeros", thousand_zeros + "1.5", "1.5", ok},
        {"a thousand leading zeros before the largest magnitude",
         "-" + thousand_zeros + "79228162514264337593543950335", "-79228162514264337593543950335",
         ok},
        {"a thousand leading zeros before an overflow",
         thousand_zeros + "79228162514264337593543950336", "", overflow},
        {"a thousand zeros after the separator", "0." + thousand_zeros + "1E+1001", "1", ok},
        {"a thousand blanks on each side", std::string(1000, ' ') + "-2.5" + std::string(1000, ' '),
         "-2.5", ok},
    };
    for (const long_text_case& row : cases) {
        SCOPED_TRACE(row.description);
        EXPECT_TRUE(
            gives_decimal([&] { return text_to_decimal(row.text, "."); }, row.expected, row.error));
    }
}

}  // namespace
}  // namespace tallisk_test
