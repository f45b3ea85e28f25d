#include "wide_unsigned.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace tallisk {

bool uint256::multiply_add(std::uint64_t factor, std::uint64_t addend) {
    uint128 carry = addend;
    for (auto& limb : limbs) {
        const uint128 product = uint128{limb} * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = product >> 64;
    }
    return carry == 0;
}

std::uint64_t uint256::divide(std::uint64_t divisor) {
    uint128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
        const uint128 part = (remainder << 64) | limbs[i];
        limbs[i] = static_cast<std::uint64_t>(part / divisor);
        remainder = part % divisor;
    }
    return static_cast<std::uint64_t>(remainder);
}

int compare(const uint256& left, const uint256& right) {
    for (int i = 3; i >= 0; --i) {
        if (left.limbs[i] != right.limbs[i]) return left.limbs[i] < right.limbs[i] ? -1 : 1;
    }
    return 0;
}

int uint256::decimal_digits() const {
    int bits = 0;
    for (int i = 3; i >= 0; --i) {
        if (limbs[i] != 0) {
            bits = 64 * i + 64 - std::countl_zero(limbs[i]);
            break;
        }
    }
    if (bits == 0) return 0;
    // A number of b bits has floor((b - 1) * log10(2)) + 1 or one more digits.
    const int estimate = static_cast<int>(((bits - 1) * 30103LL) / 100000) + 1;
    if (estimate <= max_power_of_ten && compare(*this, power_of_ten(estimate)) >= 0)
        return estimate + 1;
    return estimate;
}

uint256 add(const uint256& left, const uint256& right) {
    uint256 sum;
    uint128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const uint128 part = uint128{left.limbs[i]} + right.limbs[i] + carry;
        sum.limbs[i] = static_cast<std::uint64_t>(part);
        carry = part >> 64;
    }
    return sum;
}

uint256 subtract(const uint256& left, const uint256& right) {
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

uint256 multiply(uint128 left, uint128 right) {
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

namespace {

struct power_table {
    uint256 powers[max_power_of_ten + 1];
    uint128 powers_128[39];
    power_table() {
        powers[0] = uint256::from(1);
        for (int i = 1; i <= max_power_of_ten; ++i) {
            powers[i] = powers[i - 1];
            powers[i].multiply_add(10, 0);
        }
        for (int i = 0; i <= 38; ++i) powers_128[i] = powers[i].low_128();
    }
};

const power_table& table() {
    static const power_table instance;
    return instance;
}

}  // namespace

char* write_decimal_digits(uint128 value, char* out) {
    constexpr std::uint64_t chunk = 10'000'000'000'000'000'000ULL;  // 10^19
    if (value <= UINT64_MAX)
        return std::to_chars(out, out + 20, static_cast<std::uint64_t>(value)).ptr;
    // The leading part, then the lower 19 digits zero-padded.
    out = write_decimal_digits(value / chunk, out);
    char low[20];
    char* low_end = std::to_chars(low, low + 20, static_cast<std::uint64_t>(value % chunk)).ptr;
    const auto low_length = static_cast<std::size_t>(low_end - low);
    std::memset(out, '0', 19 - low_length);
    std::memcpy(out + (19 - low_length), low, low_length);
    return out + 19;
}

const uint256& power_of_ten(int exponent) {
    return table().powers[exponent];
}
uint128 power_of_ten_128(int exponent) {
    return table().powers_128[exponent];
}

}  // namespace tallisk
