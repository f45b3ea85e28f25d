// The operations behind the buttons, from field texts to the outcome: which conversion each
// uses, which kind of number it gives, the text shown, and which failure comes first.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <variant>

#include "compute/conversions.h"
#include "compute/operations.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

using tallisk::apply_binary_operation;
using tallisk::apply_unary_function;
using tallisk::binary_operation;
using tallisk::number_value;
using tallisk::unary_function;
namespace error_number = tallisk::error_number;

// The kinds of number_value, in the order of its alternatives.
enum class kind { decimal, binary64, binary32, int32 };

constexpr std::int32_t ok = 0;
constexpr std::int32_t invalid = error_number::invalid_argument;
constexpr std::int32_t overflow = error_number::overflow;
constexpr std::int32_t by_zero = error_number::division_by_zero;
constexpr std::int32_t mismatch = error_number::type_mismatch;

template <class Call>
::testing::AssertionResult shows(Call&& call, std::string_view separator, kind expected_kind,
                                 std::string_view expected_text, std::int32_t error) {
    if (error != 0) return raises(error, call);
    try {
        const number_value outcome = call();
        const std::string text = tallisk::number_to_text(outcome, separator);
        if (outcome.index() == static_cast<std::size_t>(expected_kind) && text == expected_text) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "gave \"" << text << "\" of kind " << outcome.index() << ", expected \""
               << expected_text << "\" of kind " << static_cast<int>(expected_kind);
    } catch (const tallisk::run_time_error& failure) {
        return ::testing::AssertionFailure()
               << "raised run-time error " << failure.number() << ", expected " << expected_text;
    }
}

// ---- Binary operations.

struct binary_case {
    binary_operation operation;
    std::string_view a_text;
    std::string_view b_text;
    std::string_view separator;
    kind expected_kind;
    std::string_view expected_text;
    std::int32_t error;
};

void PrintTo(const binary_case& row, std::ostream* out) {
    constexpr const char* names[] = {"Multiply", "Divide", "Add", "Subtract",
                                     "Power",    "AND",    "OR",  "XOR"};
    *out << names[static_cast<int>(row.operation)] << " \"" << row.a_text << "\", \"" << row.b_text
         << "\" (separator \"" << row.separator << "\") -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << '"' << row.expected_text << '"';
    }
}

class binary_operations : public ::testing::TestWithParam<binary_case> {};

TEST_P(binary_operations, show_the_outcome) {
    const binary_case& row = GetParam();
    EXPECT_TRUE(shows(
        [&] {
            return apply_binary_operation(row.operation, row.a_text, row.b_text, row.separator);
        },
        row.separator, row.expected_kind, row.expected_text, row.error));
}

constexpr auto multiply = binary_operation::multiply;
constexpr auto divide = binary_operation::divide;
constexpr auto add = binary_operation::add;
constexpr auto subtract = binary_operation::subtract;
constexpr auto power = binary_operation::power;
constexpr auto bit_and = binary_operation::bit_and;
constexpr auto bit_or = binary_operation::bit_or;
constexpr auto bit_xor = binary_operation::bit_xor;

INSTANTIATE_TEST_SUITE_P(
    decimal_operations, binary_operations,
    ::testing::Values(
        binary_case{add, "0.1", "0.2", ".", kind::decimal, "0.3", ok},
        binary_case{add, "1.10", "2.20", ".", kind::decimal, "3.3", ok},
        binary_case{add, "12345678901234567890", "1", ".", kind::decimal, "12345678901234567891",
                    ok},
        binary_case{add, " 12 ", "1", ".", kind::decimal, "13", ok},
        binary_case{add, "0,1", "0,2", ",", kind::decimal, "0,3", ok},
        binary_case{add, "79228162514264337593543950335", "1", ".", kind::decimal, "", overflow},
        binary_case{subtract, "1", "0.0000000000000000000000000001", ".", kind::decimal,
                    "0.9999999999999999999999999999", ok},
        binary_case{subtract, "5", "5", ".", kind::decimal, "0", ok},
        binary_case{subtract, "2", "3", ".", kind::decimal, "-1", ok},
        binary_case{multiply, "1.5", "2", ".", kind::decimal, "3", ok},
        binary_case{multiply, "0.0000000001", "0.0000000000000000000001", ".", kind::decimal, "0",
                    ok},
        binary_case{multiply, "100000000000000000000", "1000000000", ".", kind::decimal, "",
                    overflow},
        binary_case{multiply, "12345678901234567890", "12345678901234567890", ".", kind::decimal,
                    "", overflow},
        binary_case{divide, "1", "3", ".", kind::decimal, "0.3333333333333333333333333333", ok},
        binary_case{divide, "2", "3", ".", kind::decimal, "0.6666666666666666666666666667", ok},
        binary_case{divide, "10", "3", ".", kind::decimal, "3.3333333333333333333333333333", ok},
        binary_case{divide, "100", "3", ".", kind::decimal, "33.333333333333333333333333333", ok},
        binary_case{divide, "10", "4", ".", kind::decimal, "2.5", ok},
        binary_case{divide, "1", "3", ",", kind::decimal, "0,3333333333333333333333333333", ok},
        binary_case{divide, "1", "0", ".", kind::decimal, "", by_zero},
        binary_case{divide, "0", "0", ".", kind::decimal, "", by_zero}));

INSTANTIATE_TEST_SUITE_P(
    power, binary_operations,
    ::testing::Values(binary_case{power, "2", "10", ".", kind::binary64, "1024", ok},
                      binary_case{power, "2", "0.5", ".", kind::binary64, "1.4142135623731", ok},
                      binary_case{power, "2", "0,5", ",", kind::binary64, "1,4142135623731", ok},
                      binary_case{power, "10", "14", ".", kind::binary64, "100000000000000", ok},
                      binary_case{power, "10", "15", ".", kind::binary64, "1E+15", ok},
                      binary_case{power, "12345678901234567890", "2", ".", kind::binary64,
                                  "1.52415787532388E+38", ok},
                      binary_case{power, "12345678901234567891", "1", ".", kind::binary64,
                                  "1.23456789012346E+19", ok},
                      binary_case{power, "-8", "3", ".", kind::binary64, "-512", ok},
                      binary_case{power, "0", "0", ".", kind::binary64, "1", ok},
                      binary_case{power, "10", "-400", ".", kind::binary64, "0", ok},
                      binary_case{power, "10", "400", ".", kind::binary64, "", overflow},
                      binary_case{power, "0", "-1", ".", kind::binary64, "", by_zero},
                      binary_case{power, "-8", "0.5", ".", kind::binary64, "", invalid},
                      // The operands are read as decimal values, so a double-only text overflows.
                      binary_case{power, "1E+30", "1", ".", kind::binary64, "", overflow}));

INSTANTIATE_TEST_SUITE_P(
    bitwise, binary_operations,
    ::testing::Values(binary_case{bit_and, "7", "3", ".", kind::int32, "3", ok},
                      binary_case{bit_or, "5", "3", ".", kind::int32, "7", ok},
                      binary_case{bit_xor, "5", "3", ".", kind::int32, "6", ok},
                      binary_case{bit_or, "-8", "3", ".", kind::int32, "-5", ok},
                      binary_case{bit_and, "-1", "255", ".", kind::int32, "255", ok},
                      binary_case{bit_xor, "2147483647", "-1", ".", kind::int32, "-2147483648", ok},
                      binary_case{bit_and, "2.5", "7", ".", kind::int32, "2", ok},
                      binary_case{bit_and, "3.5", "7", ".", kind::int32, "4", ok},
                      binary_case{bit_and, "2,5", "7", ",", kind::int32, "2", ok},
                      binary_case{bit_and, "2147483648", "1", ".", kind::int32, "", overflow}));

// A is read before B, and both texts are read before anything is computed.
INSTANTIATE_TEST_SUITE_P(
    first_failure_wins, binary_operations,
    ::testing::Values(binary_case{add, "abc", "1E+30", ".", kind::decimal, "", mismatch},
                      binary_case{add, "1E+30", "abc", ".", kind::decimal, "", overflow},
                      binary_case{add, "", "1", ".", kind::decimal, "", mismatch},
                      binary_case{add, "1", "", ".", kind::decimal, "", mismatch},
                      binary_case{add, "1.1", "1", ",", kind::decimal, "", mismatch},
                      binary_case{add, "1E+30", "1", ".", kind::decimal, "", overflow},
                      binary_case{divide, "abc", "0", ".", kind::decimal, "", mismatch},
                      binary_case{divide, "1E+30", "0", ".", kind::decimal, "", overflow},
                      binary_case{divide, "0", "abc", ".", kind::decimal, "", mismatch},
                      binary_case{power, "0", "abc", ".", kind::binary64, "", mismatch},
                      binary_case{power, "abc", "-1", ".", kind::binary64, "", mismatch},
                      binary_case{bit_and, "2147483648", "abc", ".", kind::int32, "", mismatch},
                      binary_case{bit_or, "2147483648", "1E+30", ".", kind::int32, "", overflow}));

// ---- One-argument functions.

struct unary_case {
    unary_function function;
    std::string_view text;
    std::string_view separator;
    kind expected_kind;
    std::string_view expected_text;
    std::int32_t error;
};

void PrintTo(const unary_case& row, std::ostream* out) {
    constexpr const char* names[] = {"change_sign",         "square", "cube",   "square_root",
                                     "decimal_square_root", "sine",   "cosine", "tangent"};
    *out << names[static_cast<int>(row.function)] << " \"" << row.text << "\" (separator \""
         << row.separator << "\") -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << '"' << row.expected_text << '"';
    }
}

class unary_functions : public ::testing::TestWithParam<unary_case> {};

TEST_P(unary_functions, show_the_outcome) {
    const unary_case& row = GetParam();
    EXPECT_TRUE(shows([&] { return apply_unary_function(row.function, row.text, row.separator); },
                      row.separator, row.expected_kind, row.expected_text, row.error));
}

constexpr auto change_sign = unary_function::change_sign;
constexpr auto square = unary_function::square;
constexpr auto cube = unary_function::cube;
constexpr auto root = unary_function::square_root;
constexpr auto result_root = unary_function::decimal_square_root;
constexpr auto sine = unary_function::sine;
constexpr auto cosine = unary_function::cosine;
constexpr auto tangent = unary_function::tangent;

INSTANTIATE_TEST_SUITE_P(
    change_of_sign, unary_functions,
    ::testing::Values(unary_case{change_sign, "0", ".", kind::decimal, "0", ok},
                      unary_case{change_sign, "-0", ".", kind::decimal, "0", ok},
                      unary_case{change_sign, "0.000", ".", kind::decimal, "0", ok},
                      unary_case{change_sign, "1.50", ".", kind::decimal, "-1.5", ok},
                      unary_case{change_sign, "-2", ".", kind::decimal, "2", ok},
                      unary_case{change_sign, "0,25", ",", kind::decimal, "-0,25", ok},
                      unary_case{change_sign, "79228162514264337593543950335", ".", kind::decimal,
                                 "-79228162514264337593543950335", ok},
                      unary_case{change_sign, "1E+30", ".", kind::decimal, "", overflow},
                      unary_case{change_sign, "abc", ".", kind::decimal, "", mismatch}));

INSTANTIATE_TEST_SUITE_P(
    squares_and_cubes, unary_functions,
    ::testing::Values(unary_case{square, "12345678901234567890", ".", kind::binary64,
                                 "1.52415787532388E+38", ok},
                      unary_case{square, "1.5", ".", kind::binary64, "2.25", ok},
                      unary_case{square, "-3", ".", kind::binary64, "9", ok},
                      unary_case{square, "1E+30", ".", kind::binary64, "", overflow},
                      unary_case{square, "", ".", kind::binary64, "", mismatch},
                      unary_case{cube, "-2", ".", kind::binary64, "-8", ok},
                      unary_case{cube, "0,5", ",", kind::binary64, "0,125", ok},
                      unary_case{cube, "79228162514264337593543950335", ".", kind::binary64,
                                 "4.97323236409787E+86", ok},
                      unary_case{cube, "1E+30", ".", kind::binary64, "", overflow}));

// The Root of an operand reads a double; the Root of the result reads a decimal value first.
INSTANTIATE_TEST_SUITE_P(
    roots, unary_functions,
    ::testing::Values(unary_case{root, "1E+30", ".", kind::binary64, "1E+15", ok},
                      unary_case{result_root, "1E+30", ".", kind::binary64, "", overflow},
                      unary_case{root, "2", ".", kind::binary64, "1.4142135623731", ok},
                      unary_case{result_root, "2", ".", kind::binary64, "1.4142135623731", ok},
                      unary_case{root, "2", ",", kind::binary64, "1,4142135623731", ok},
                      unary_case{root, "0", ".", kind::binary64, "0", ok},
                      unary_case{root, "1E-400", ".", kind::binary64, "0", ok},
                      unary_case{root, "-4", ".", kind::binary64, "", invalid},
                      unary_case{result_root, "-4", ".", kind::binary64, "", invalid},
                      unary_case{root, "1E+400", ".", kind::binary64, "", overflow},
                      unary_case{root, "abc", ".", kind::binary64, "", mismatch},
                      unary_case{result_root, "abc", ".", kind::binary64, "", mismatch}));

INSTANTIATE_TEST_SUITE_P(
    trigonometry, unary_functions,
    ::testing::Values(unary_case{sine, "0", ".", kind::binary64, "0", ok},
                      unary_case{cosine, "0", ".", kind::binary64, "1", ok},
                      unary_case{tangent, "0", ".", kind::binary64, "0", ok},
                      unary_case{sine, "1,5707963267948966", ",", kind::binary64, "1", ok},
                      unary_case{cosine, "3.141592653589793", ".", kind::binary64, "-1", ok},
                      unary_case{tangent, "0.7853981633974483", ".", kind::binary64, "1", ok},
                      unary_case{sine, "1E+400", ".", kind::binary64, "", overflow},
                      unary_case{cosine, "", ".", kind::binary64, "", mismatch},
                      unary_case{tangent, "abc", ".", kind::binary64, "", mismatch}));

// A double-only text is accepted by the functions that read a double, whatever their value.
TEST(unary_functions_double_path, accept_texts_beyond_the_decimal_range) {
    for (const unary_function function : {sine, cosine, tangent}) {
        SCOPED_TRACE(static_cast<int>(function));
        try {
            const number_value outcome = apply_unary_function(function, "1E+30", ".");
            ASSERT_TRUE(std::holds_alternative<double>(outcome));
            EXPECT_TRUE(std::isfinite(std::get<double>(outcome)));
            EXPECT_TRUE(tallisk::is_numeric_text(tallisk::number_to_text(outcome, "."), "."));
        } catch (const tallisk::run_time_error& failure) {
            ADD_FAILURE() << "raised run-time error " << failure.number();
        }
    }
}

}  // namespace
}  // namespace tallisk_test
