#pragma once

// An exact reference for the decimal arithmetic, independent of the library: unsigned integers
// of any size in base 10^9, exact decimal numbers built on them, and the fitting rule that turns
// an exact result into the decimal value the library must give.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decimal_value.h"

namespace tallisk_test {

// An unsigned integer of any size: base-10^9 limbs, least significant first, no leading zero
// limbs (zero has none). Plain schoolbook methods; speed matters little here.
class big_unsigned {
public:
    static constexpr std::uint32_t base = 1'000'000'000;

    big_unsigned() = default;
    explicit big_unsigned(tallisk::uint128 value);
    // Decimal digits only; leading zeros are allowed.
    static big_unsigned from_digits(std::string_view digits);
    static big_unsigned power_of_ten(int exponent);

    bool is_zero() const { return limbs_.empty(); }
    bool is_odd() const { return !limbs_.empty() && limbs_.front() % 2 == 1; }
    std::string digits() const;
    // Nullopt when the value needs more than 128 bits.
    std::optional<tallisk::uint128> to_uint128() const;

    big_unsigned times_small(std::uint32_t factor) const;
    big_unsigned times_power_of_ten(int exponent) const;

    friend int compare(const big_unsigned& left, const big_unsigned& right);
    friend big_unsigned operator+(const big_unsigned& left, const big_unsigned& right);
    // Requires left >= right.
    friend big_unsigned operator-(const big_unsigned& left, const big_unsigned& right);
    friend big_unsigned operator*(const big_unsigned& left, const big_unsigned& right);
    // Quotient and remainder; the divisor must not be zero.
    friend std::pair<big_unsigned, big_unsigned> divide(const big_unsigned& dividend,
                                                        const big_unsigned& divisor);

private:
    void trim();
    long double approximate() const;

    std::vector<std::uint32_t> limbs_;
};

// An exact decimal number of any size: (-1)^negative * magnitude / 10^scale, scale >= 0.
struct exact_decimal {
    bool negative = false;
    big_unsigned magnitude;
    int scale = 0;
};

exact_decimal exact(const tallisk::decimal_value& value);
exact_decimal exact_sum(const exact_decimal& left, const exact_decimal& right);
exact_decimal exact_negation(exact_decimal value);
exact_decimal exact_product(const exact_decimal& left, const exact_decimal& right);

// The fitting rule: (-1)^negative * numerator / denominator held at the largest scale from 28
// down to 0 whose magnitude, rounded half to even, stays at most 2^96 - 1. Nullopt when even
// scale 0 does not fit (the library raises 6 then). The denominator must not be zero.
std::optional<tallisk::decimal_value> fit(bool negative, const big_unsigned& numerator,
                                          const big_unsigned& denominator);
std::optional<tallisk::decimal_value> fit(const exact_decimal& value);
// left / right held by the fitting rule; right must not be zero.
std::optional<tallisk::decimal_value> fitted_quotient(const exact_decimal& left,
                                                      const exact_decimal& right);

}  // namespace tallisk_test
