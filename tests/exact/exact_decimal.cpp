#include "tests/exact/exact_decimal.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tallisk_test {

using tallisk::decimal_value;
using tallisk::uint128;

namespace {

// The value as two 64-bit words, least significant first, for mpz_import and mpz_export.
constexpr int words = 2;

}  // namespace

mpz_class to_integer(uint128 value) {
    const std::uint64_t parts[words] = {static_cast<std::uint64_t>(value),
                                        static_cast<std::uint64_t>(value >> 64)};
    mpz_class result;
    mpz_import(result.get_mpz_t(), words, -1, sizeof parts[0], 0, 0, parts);
    return result;
}

std::optional<uint128> to_uint128(const mpz_class& value) {
    if (sgn(value) < 0 || mpz_sizeinbase(value.get_mpz_t(), 2) > 128) return std::nullopt;
    std::uint64_t parts[words] = {0, 0};
    mpz_export(parts, nullptr, -1, sizeof parts[0], 0, 0, value.get_mpz_t());
    return (uint128{parts[1]} << 64) | parts[0];
}

mpz_class power_of_ten(int exponent) {
    if (exponent < 0) throw std::invalid_argument("negative power of ten");
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return result;
}

exact_decimal exact(const decimal_value& value) {
    return {value.negative, to_integer(value.magnitude), value.scale};
}

exact_decimal exact_sum(const exact_decimal& left, const exact_decimal& right) {
    const int scale = std::max(left.scale, right.scale);
    // Signed sum of the aligned magnitudes; the sign of a zero sum is the left operand's.
    const mpz_class l =
        (left.negative ? -1 : 1) * left.magnitude * power_of_ten(scale - left.scale);
    const mpz_class r =
        (right.negative ? -1 : 1) * right.magnitude * power_of_ten(scale - right.scale);
    const mpz_class sum = l + r;
    return {sgn(sum) == 0 ? left.negative : sgn(sum) < 0, abs(sum), scale};
}

exact_decimal exact_negation(exact_decimal value) {
    value.negative = !value.negative;
    return value;
}

exact_decimal exact_product(const exact_decimal& left, const exact_decimal& right) {
    return {left.negative != right.negative, left.magnitude * right.magnitude,
            left.scale + right.scale};
}

std::optional<decimal_value> fit(bool negative, const mpz_class& numerator,
                                 const mpz_class& denominator) {
    if (sgn(numerator) < 0 || sgn(denominator) <= 0) throw std::invalid_argument("bad fraction");
    const mpz_class max_magnitude = to_integer(decimal_value::max_magnitude);
    // Each scale on its own: the exact quotient at that scale, then half to even on the
    // remainder against half the denominator.
    for (int scale = decimal_value::max_scale; scale >= 0; --scale) {
        mpz_class quotient;
        mpz_class remainder;
        mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(),
                    mpz_class(numerator * power_of_ten(scale)).get_mpz_t(),
                    denominator.get_mpz_t());
        const int against_half = cmp(mpz_class(2 * remainder), denominator);
        if (against_half > 0 || (against_half == 0 && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;
        if (quotient <= max_magnitude) {
            decimal_value value;
            value.negative = negative;
            value.scale = static_cast<std::uint8_t>(scale);
            value.magnitude = *to_uint128(quotient);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<decimal_value> fit(const exact_decimal& value) {
    return fit(value.negative, value.magnitude, power_of_ten(value.scale));
}

std::optional<decimal_value> fitted_quotient(const exact_decimal& left,
                                             const exact_decimal& right) {
    return fit(left.negative != right.negative, left.magnitude * power_of_ten(right.scale),
               right.magnitude * power_of_ten(left.scale));
}

std::optional<decimal_value> fit_scaled(bool negative, const mpz_class& digits,
                                        std::int64_t scale) {
    if (sgn(digits) < 0) throw std::invalid_argument("negative digits");
    if (sgn(digits) == 0) return decimal_value{};
    // With n decimal digits (sizeinbase says n or n + 1), the value lies in
    // [10^(n - 1 - scale), 10^(n - scale)). Far above 2^96 it cannot fit; far below half of
    // 10^-28 it rounds to zero at scale 28. In between the powers of ten stay small.
    const auto size = static_cast<std::int64_t>(mpz_sizeinbase(digits.get_mpz_t(), 10));
    if (size - scale > 30) return std::nullopt;
    if (size - scale < -29) {
        decimal_value zero;
        zero.negative = negative;
        zero.scale = decimal_value::max_scale;
        return zero;
    }
    if (scale < 0)
        return fit(negative, digits * power_of_ten(static_cast<int>(-scale)), mpz_class(1));
    return fit(negative, digits, power_of_ten(static_cast<int>(scale)));
}

std::optional<std::int32_t> rounded_int32(const decimal_value& value) {
    const mpz_class unit = power_of_ten(value.scale);
    mpz_class whole;
    mpz_class part;
    mpz_tdiv_qr(whole.get_mpz_t(), part.get_mpz_t(), to_integer(value.magnitude).get_mpz_t(),
                unit.get_mpz_t());
    const int against_half = cmp(mpz_class(2 * part), unit);
    if (against_half > 0 || (against_half == 0 && mpz_odd_p(whole.get_mpz_t()))) ++whole;
    if (value.negative) whole = -whole;
    if (!whole.fits_slong_p()) return std::nullopt;
    const long rounded = whole.get_si();
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace tallisk_test
