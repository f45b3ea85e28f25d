// Square root, sine, cosine and tangent of doubles (angles in radians).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "compute/arithmetic.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

enum class double_function { square_root, sine, cosine, tangent };

struct function_case {
    double_function function;
    double argument;
    double expected;
    double tolerance;  // absolute; 0 asks for the exact double
    std::int32_t error;
};

void PrintTo(const function_case& row, std::ostream* out) {
    constexpr const char* names[] = {"square_root", "sine", "cosine", "tangent"};
    *out << names[static_cast<int>(row.function)] << '(' << ::testing::PrintToString(row.argument)
         << ") -> ";
    if (row.error != 0) {
        *out << "error " << row.error;
    } else {
        *out << ::testing::PrintToString(row.expected);
    }
}

double apply(double_function function, double argument) {
    switch (function) {
        case double_function::square_root:
            return tallisk::square_root(argument);
        case double_function::sine:
            return tallisk::sine(argument);
        case double_function::cosine:
            return tallisk::cosine(argument);
        case double_function::tangent:
            break;
    }
    return tallisk::tangent(argument);
}

class double_functions : public ::testing::TestWithParam<function_case> {};

TEST_P(double_functions, give_the_math_library_outcome) {
    const function_case& row = GetParam();
    const auto call = [&] { return apply(row.function, row.argument); };
    if (row.error != 0) {
        EXPECT_TRUE(raises(row.error, call));
        return;
    }
    try {
        const double actual = call();
        if (row.tolerance == 0) {
            EXPECT_EQ(actual, row.expected);
        } else {
            EXPECT_NEAR(actual, row.expected, row.tolerance);
        }
    } catch (const tallisk::run_time_error& failure) {
        ADD_FAILURE() << "raised run-time error " << failure.number();
    }
}

constexpr auto root = double_function::square_root;
constexpr auto sine = double_function::sine;
constexpr auto cosine = double_function::cosine;
constexpr auto tangent = double_function::tangent;
constexpr std::int32_t ok = 0;
constexpr std::int32_t invalid = tallisk::error_number::invalid_argument;

INSTANTIATE_TEST_SUITE_P(
    square_roots, double_functions,
    ::testing::Values(
        function_case{root, 4.0, 2.0, 0, ok}, function_case{root, 2.0, std::numbers::sqrt2, 0, ok},
        function_case{root, 0.0, 0.0, 0, ok}, function_case{root, 1e30, 1e15, 0, ok},
        function_case{root, DBL_MAX, 1.3407807929942596e154, 0, ok},
        function_case{root, 2.25, 1.5, 0, ok}, function_case{root, -1.0, 0, 0, invalid},
        function_case{root, -1e-300, 0, 0, invalid}, function_case{root, -DBL_MAX, 0, 0, invalid}));

INSTANTIATE_TEST_SUITE_P(
    trigonometry, double_functions,
    ::testing::Values(function_case{sine, 0.0, 0.0, 0, ok},
                      function_case{sine, std::numbers::pi / 2, 1.0, 1e-15, ok},
                      function_case{sine, -std::numbers::pi / 6, -0.5, 1e-15, ok},
                      function_case{cosine, 0.0, 1.0, 0, ok},
                      function_case{cosine, std::numbers::pi, -1.0, 1e-15, ok},
                      function_case{cosine, std::numbers::pi / 3, 0.5, 1e-15, ok},
                      function_case{tangent, 0.0, 0.0, 0, ok},
                      function_case{tangent, std::numbers::pi / 4, 1.0, 1e-15, ok},
                      function_case{tangent, -std::numbers::pi / 4, -1.0, 1e-15, ok},
                      // The double nearest pi/2 is not pi/2: a large, finite tangent.
                      function_case{tangent, std::numbers::pi / 2, 1.633123935319537e16, 1e3, ok}));

// Arguments far beyond one turn still give finite values in range.
TEST(double_functions_large, stay_finite_and_in_range) {
    for (const double argument : {1e30, -1e30, 1e300, DBL_MAX, -DBL_MAX, 1e22}) {
        SCOPED_TRACE(::testing::PrintToString(argument));
        const double s = tallisk::sine(argument);
        const double c = tallisk::cosine(argument);
        EXPECT_LE(std::fabs(s), 1.0);
        EXPECT_LE(std::fabs(c), 1.0);
        EXPECT_NEAR(s * s + c * c, 1.0, 1e-15);
        EXPECT_TRUE(std::isfinite(tallisk::tangent(argument)));
    }
}

}  // namespace
}  // namespace tallisk_test
