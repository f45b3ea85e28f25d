#pragma once

#include <array>
#include <cstdint>

#include "decimal_value.h"

namespace tallisk {

// An unsigned 256-bit integer: wide enough for every exact intermediate of the decimal
// arithmetic (a 96-bit magnitude times 10^28 for aligning scales, the product of two 96-bit
// magnitudes, 38 typed significant digits).
struct uint256 {
    std::array<std::uint64_t, 4> limbs{};  // least significant first

    static uint256 from(uint128 value) {
        return uint256{
            {static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0, 0}};
    }

    bool is_zero() const { return (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0; }
    bool fits_128() const { return (limbs[2] | limbs[3]) == 0; }
    uint128 low_128() const { return (uint128{limbs[1]} << 64) | limbs[0]; }

    // this = this * factor + addend; false when the outcome does not fit in 256 bits.
    bool multiply_add(std::uint64_t factor, std::uint64_t addend);
    // this = this / divisor; returns the remainder. The divisor must not be zero.
    std::uint64_t divide(std::uint64_t divisor);
    // Number of decimal digits; 0 has none.
    int decimal_digits() const;

    friend bool operator==(const uint256&, const uint256&) = default;
    friend int compare(const uint256& left, const uint256& right);
};

uint256 add(const uint256& left, const uint256& right);       // wraps only beyond 2^256
uint256 subtract(const uint256& left, const uint256& right);  // left must be >= right
uint256 multiply(uint128 left, uint128 right);

// 10^exponent for exponent 0..77, the powers of ten that fit in 256 bits.
const uint256& power_of_ten(int exponent);
inline constexpr int max_power_of_ten = 77;

// 10^exponent for exponent 0..38, the powers of ten that fit in 128 bits.
uint128 power_of_ten_128(int exponent);

// Writes the decimal digits of value (no leading zeros; "0" for zero) at out, which must
// have room for 39 characters, and returns the end.
char* write_decimal_digits(uint128 value, char* out);

}  // namespace tallisk
