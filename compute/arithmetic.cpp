#include "compute/arithmetic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compute/conversions.h"
#include "fitting.h"
#include "compute/run_time_error.h"
#include "wide_unsigned.h"

namespace tallisk {
namespace {

// Writes the magnitude of the signed sum into `sum` and returns whether it is negative;
// an out-parameter, as a returned pair sends the wide case's four limbs through memory.
template <typename magnitude_type>
bool signed_sum(const magnitude_type& left, bool left_negative, const magnitude_type& right,
                bool right_negative, magnitude_type& sum) {
    if (left_negative == right_negative) {
        sum = left + right;
        return left_negative;
    }
    if (left < right) {
        sum = right - left;
        return right_negative;
    }
    sum = left - right;
    return left_negative;
}

// left + right with right's sign taken as right_negative, exact and then fitted.
decimal_value exact_sum(const decimal_value& left, const decimal_value& right,
                        bool right_negative) {
    const int scale = std::max(left.scale, right.scale);
    const uint128 left_factor = power_of_ten_128(scale - left.scale);
    const uint128 right_factor = power_of_ten_128(scale - right.scale);

    // Most sums align within 127 bits and fit a decimal value as they stand.
    uint128 left_narrow = 0;
    uint128 right_narrow = 0;
    constexpr uint128 narrow_limit = uint128{1} << 127;
    if (!__builtin_mul_overflow(left.magnitude, left_factor, &left_narrow) &&
        !__builtin_mul_overflow(right.magnitude, right_factor, &right_narrow) &&
        left_narrow < narrow_limit && right_narrow < narrow_limit) {
        uint128 magnitude = 0;
        const bool negative =
            signed_sum(left_narrow, left.negative, right_narrow, right_negative, magnitude);
        if (magnitude <= decimal_value::max_magnitude)
            return decimal_value{negative, static_cast<std::uint8_t>(scale), magnitude};
        return fit(exact_result{negative, uint256::from(magnitude), scale, false});
    }

    // Otherwise in 256 bits, where any two aligned magnitudes fit, and rounded by the rule.
    exact_result sum;
    sum.scale = scale;
    sum.negative =
        signed_sum(multiply(left.magnitude, left_factor), left.negative,
                   multiply(right.magnitude, right_factor), right_negative, sum.magnitude);
    return fit(sum);
}

void raise_unless_finite(double value) {
    if (!std::isfinite(value)) throw run_time_error(error_number::overflow);
}

}  // namespace

decimal_value add(const decimal_value& left, const decimal_value& right) {
    return exact_sum(left, right, right.negative);
}

decimal_value subtract(const decimal_value& left, const decimal_value& right) {
    return exact_sum(left, right, !right.negative);
}

decimal_value multiply(const decimal_value& left, const decimal_value& right) {
    exact_result product;
    product.negative = left.negative != right.negative;
    const bool narrow = (left.magnitude >> 64) == 0 && (right.magnitude >> 64) == 0;
    product.magnitude = narrow ? uint256::from(left.magnitude * right.magnitude)
                               : multiply(left.magnitude, right.magnitude);
    product.scale = left.scale + right.scale;
    return fit(product);
}

decimal_value divide(const decimal_value& left, const decimal_value& right) {
    if (right.is_zero()) throw run_time_error(error_number::division_by_zero);

    // Long division, up to nine digits a step, until the quotient has one digit more than a
    // decimal value keeps; fit() rounds that digit, the remainder serving as the tail.
    constexpr int last_scale = decimal_value::max_scale + 1;
    const uint128 enough = power_of_ten_128(29);
    uint128 quotient = left.magnitude / right.magnitude;
    uint128 remainder = left.magnitude % right.magnitude;
    std::int64_t scale = static_cast<std::int64_t>(left.scale) - right.scale;
    while (remainder != 0 && scale < last_scale && quotient < enough) {
        const int step = static_cast<int>(std::min<std::int64_t>(9, last_scale - scale));
        const uint128 factor = power_of_ten_128(step);
        const uint128 scaled = remainder * factor;  // below 2^96 * 10^9
        quotient = quotient * factor + scaled / right.magnitude;
        remainder = scaled % right.magnitude;
        scale += step;
    }

    exact_result result;
    result.negative = left.negative != right.negative;
    result.magnitude = uint256::from(quotient);
    result.scale = scale;
    result.inexact = remainder != 0;
    return fit(result);
}

decimal_value change_sign(const decimal_value& value) noexcept {
    decimal_value negated = value;
    negated.negative = !value.negative;
    return negated;
}

double power(const decimal_value& base, const decimal_value& exponent) {
    const double b = decimal_to_double(base);
    const double e = decimal_to_double(exponent);
    if (b == 0.0 && e < 0.0) throw run_time_error(error_number::division_by_zero);
    if (b < 0.0 && e != std::trunc(e)) throw run_time_error(error_number::invalid_argument);
    const double outcome = std::pow(b, e);
    raise_unless_finite(outcome);
    return outcome;
}

double power(const decimal_value& base, int exponent) {
    // The cube of the largest decimal value is far inside the double range.
    return std::pow(decimal_to_double(base), exponent);
}

double square_root(double value) {
    if (value < 0.0) throw run_time_error(error_number::invalid_argument);
    return std::sqrt(value);
}

double sine(double value) noexcept {
    return std::sin(value);
}
double cosine(double value) noexcept {
    return std::cos(value);
}
double tangent(double value) noexcept {
    return std::tan(value);
}

std::int32_t decimal_to_int32(const decimal_value& value) {
    const uint128 unit = power_of_ten_128(value.scale);
    uint128 whole = value.magnitude / unit;
    const uint128 fraction = value.magnitude % unit;
    // Round half to even: 2.5 gives 2, 3.5 gives 4.
    const uint128 twice = fraction * 2;
    if (twice > unit || (twice == unit && (whole & 1) != 0)) ++whole;

    const uint128 limit = value.negative ? uint128{1} << 31 : (uint128{1} << 31) - 1;
    if (whole > limit) throw run_time_error(error_number::overflow);
    const auto magnitude = static_cast<std::int64_t>(whole);
    return static_cast<std::int32_t>(value.negative ? -magnitude : magnitude);
}

std::int32_t bitwise_and(const decimal_value& left, const decimal_value& right) {
    const std::int32_t l = decimal_to_int32(left);
    return l & decimal_to_int32(right);
}

std::int32_t bitwise_or(const decimal_value& left, const decimal_value& right) {
    const std::int32_t l = decimal_to_int32(left);
    return l | decimal_to_int32(right);
}

std::int32_t bitwise_xor(const decimal_value& left, const decimal_value& right) {
    const std::int32_t l = decimal_to_int32(left);
    return l ^ decimal_to_int32(right);
}

}  // namespace tallisk
