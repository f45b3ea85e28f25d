#pragma once

#include <array>
#include <cstdint>

#include "compute/decimal_value.h"

namespace tallisk {

// Unsigned 256-bit integer: holds every exact intermediate of the decimal arithmetic.
struct uint256 {
    std::array<std::uint64_t, 4> limbs{};  // least significant first

    constexpr uint256() = default;
    constexpr uint256(std::uint64_t l0, std::uint64_t l1, std::uint64_t l2, std::uint64_t l3)
        : limbs{l0, l1, l2, l3} {}
    // Copied limb by limb: a 16-byte copy would stall on limbs just written one at a time.
    constexpr uint256(const uint256& other)
        : limbs{other.limbs[0], other.limbs[1], other.limbs[2], other.limbs[3]} {}
    constexpr uint256& operator=(const uint256& other) {
        limbs[0] = other.limbs[0];
        limbs[1] = other.limbs[1];
        limbs[2] = other.limbs[2];
        limbs[3] = other.limbs[3];
        return *this;
    }

    static constexpr uint256 from(uint128 value) {
        return uint256(static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64),
                       0, 0);
    }

    constexpr bool is_zero() const { return (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0; }
    constexpr uint128 low_128() const { return (uint128{limbs[1]} << 64) | limbs[0]; }

    // this = this * factor + addend; false when the outcome does not fit in 256 bits.
    bool multiply_add(std::uint64_t factor, std::uint64_t addend);
    // this = this / 10^exponent for exponent 0..19; returns the remainder.
    std::uint64_t divide_by_power_of_ten(int exponent);
    // Number of decimal digits; 0 has none.
    int decimal_digits() const;

    friend bool operator==(const uint256&, const uint256&) = default;
};

// Inline here so the arithmetic's hot paths inline them.

inline int compare(const uint256& left, const uint256& right) {
    for (int i = 3; i >= 0; --i) {
        if (left.limbs[i] != right.limbs[i]) return left.limbs[i] < right.limbs[i] ? -1 : 1;
    }
    return 0;
}

inline bool operator<(const uint256& left, const uint256& right) {
    return compare(left, right) < 0;
}

// Wraps only beyond 2^256.
inline uint256 operator+(const uint256& left, const uint256& right) {
    uint256 sum;
    uint128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const uint128 part = uint128{left.limbs[i]} + right.limbs[i] + carry;
        sum.limbs[i] = static_cast<std::uint64_t>(part);
        carry = part >> 64;
    }
    return sum;
}

// The left operand must not be smaller than the right one.
inline uint256 operator-(const uint256& left, const uint256& right) {
    uint256 difference;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t minuend = left.limbs[i];
        const std::uint64_t subtrahend = right.limbs[i];
        difference.limbs[i] = minuend - subtrahend - borrow;
        borrow = (minuend < subtrahend || (minuend == subtrahend && borrow)) ? 1 : 0;
    }
    return difference;
}

inline uint256 multiply(uint128 left, uint128 right) {
    const std::uint64_t a[2] = {static_cast<std::uint64_t>(left),
                                static_cast<std::uint64_t>(left >> 64)};
    const std::uint64_t b[2] = {static_cast<std::uint64_t>(right),
                                static_cast<std::uint64_t>(right >> 64)};
    uint256 product;
    for (int i = 0; i < 2; ++i) {
        uint128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            const uint128 part = uint128{a[i]} * b[j] + product.limbs[i + j] + carry;
            product.limbs[i + j] = static_cast<std::uint64_t>(part);
            carry = part >> 64;
        }
        product.limbs[i + 2] = static_cast<std::uint64_t>(carry);
    }
    return product;
}

inline constexpr int max_power_of_ten = 77;

namespace detail {
constexpr std::array<uint256, max_power_of_ten + 1> make_powers_of_ten() {
    std::array<uint256, max_power_of_ten + 1> powers{};
    powers[0].limbs = {1, 0, 0, 0};
    for (int i = 1; i <= max_power_of_ten; ++i) {
        uint128 carry = 0;
        for (int limb = 0; limb < 4; ++limb) {
            const uint128 product = uint128{powers[i - 1].limbs[limb]} * 10 + carry;
            powers[i].limbs[limb] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
    }
    return powers;
}

inline constexpr std::array<uint256, max_power_of_ten + 1> powers_of_ten = make_powers_of_ten();

constexpr std::array<uint128, 39> make_powers_of_ten_128() {
    std::array<uint128, 39> powers{};
    for (int i = 0; i <= 38; ++i) powers[i] = powers_of_ten[i].low_128();
    return powers;
}

inline constexpr std::array<uint128, 39> powers_of_ten_128 = make_powers_of_ten_128();
}  // namespace detail

// 10^exponent for exponent 0..77, the powers of ten that fit in 256 bits.
constexpr const uint256& power_of_ten(int exponent) {
    return detail::powers_of_ten[exponent];
}

// 10^exponent for exponent 0..38, the powers of ten that fit in 128 bits.
constexpr uint128 power_of_ten_128(int exponent) {
    return detail::powers_of_ten_128[exponent];
}

// Writes value's decimal digits ("0" for zero) at out (room for 39) and returns the end.
char* write_decimal_digits(uint128 value, char* out);

}  // namespace tallisk
