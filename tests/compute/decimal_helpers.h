#pragma once

// Helpers shared by the number model's tests: decimal literals, an independent way to compare
// and print decimal values (with the reference's written forms, written_forms.h), and checks
// for the run-time errors a call must raise.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "compute/decimal_value.h"
#include "compute/run_time_error.h"
#include "tests/exact/written_forms.h"

namespace tallisk {

// Lets GoogleTest print decimal values as numbers in failure messages.
void PrintTo(const decimal_value& value, std::ostream* out);

}  // namespace tallisk

namespace tallisk_test {

using tallisk::decimal_value;
using tallisk::uint128;

// The unsigned 128-bit integer that a run of decimal digits denotes; throws std::invalid_argument
// for anything else or for more than 128 bits.
uint128 uint128_of(std::string_view digits);

// The decimal value of a plain literal such as "-12.50", keeping the scale as written (2 here).
// Throws std::invalid_argument for a literal that is not a plain number or does not fit.
decimal_value dec(std::string_view literal);

// Same value (1.5 equals 1.50, -0 equals 0), decided here and not by decimal_value's own
// operator==; also fails for a malformed value (scale above 28, magnitude of 2^96 or more).
::testing::AssertionResult same_value(const decimal_value& actual, const decimal_value& expected);

// The call raises a tallisk::run_time_error carrying exactly this number.
template <class Call>
::testing::AssertionResult raises(std::int32_t number, Call&& call) {
    try {
        call();
    } catch (const tallisk::run_time_error& error) {
        if (error.number() == number) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "raised run-time error " << error.number() << ", expected " << number;
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << "threw " << error.what() << ", expected "
                                             << "run-time error " << number;
    }
    return ::testing::AssertionFailure() << "raised nothing, expected run-time error " << number;
}

// The call gives the decimal value of expected_literal, or, when expected_error is not 0,
// raises that run-time error.
template <class Call>
::testing::AssertionResult gives_decimal(Call&& call, std::string_view expected_literal,
                                         std::int32_t expected_error) {
    if (expected_error != 0) return raises(expected_error, call);
    try {
        return same_value(call(), dec(expected_literal));
    } catch (const tallisk::run_time_error& error) {
        return ::testing::AssertionFailure()
               << "raised run-time error " << error.number() << ", expected " << expected_literal;
    }
}

// The call gives exactly this double (0 and -0 count as equal), or raises expected_error.
template <class Call>
::testing::AssertionResult gives_double(Call&& call, double expected, std::int32_t expected_error) {
    if (expected_error != 0) return raises(expected_error, call);
    try {
        const double actual = call();
        if (actual == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "gave " << ::testing::PrintToString(actual)
                                             << ", expected " << ::testing::PrintToString(expected);
    } catch (const tallisk::run_time_error& error) {
        return ::testing::AssertionFailure() << "raised run-time error " << error.number()
                                             << ", expected " << ::testing::PrintToString(expected);
    }
}

}  // namespace tallisk_test
