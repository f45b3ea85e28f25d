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

namespace {

// A divisor normalised and with its reciprocal, for division by multiplication (Moeller and
// Granlund, "Improved division by invariant integers"): two multiplications, no divide.
struct prepared_divisor {
    std::uint64_t normalized;
    std::uint64_t reciprocal;  // floor((2^128 - 1) / normalized) - 2^64
    int shift;
};

constexpr prepared_divisor prepare(std::uint64_t divisor) {
    const int shift = std::countl_zero(divisor);
    const std::uint64_t normalized = divisor << shift;
    const auto reciprocal = static_cast<std::uint64_t>(~uint128{0} / normalized);
    return {normalized, reciprocal, shift};
}

constexpr std::array<prepared_divisor, 20> make_prepared_powers_of_ten() {
    std::array<prepared_divisor, 20> prepared{};
    for (int i = 0; i < 20; ++i)
        prepared[i] = prepare(static_cast<std::uint64_t>(power_of_ten_128(i)));
    return prepared;
}

constexpr std::array<prepared_divisor, 20> prepared_powers_of_ten = make_prepared_powers_of_ten();

// (high * 2^64 + low) / divisor for high < divisor.normalized; the quotient fits in 64 bits.
inline std::uint64_t divide_step(std::uint64_t high, std::uint64_t low,
                                 const prepared_divisor& divisor, std::uint64_t& remainder) {
    const uint128 estimate = uint128{divisor.reciprocal} * high + ((uint128{high} << 64) | low);
    auto quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t rest = low - quotient * divisor.normalized;
    if (rest > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        rest += divisor.normalized;
    }
    if (rest >= divisor.normalized) {
        ++quotient;
        rest -= divisor.normalized;
    }
    remainder = rest;
    return quotient;
}

}  // namespace

std::uint64_t uint256::divide_by_power_of_ten(int exponent) {
    const prepared_divisor& divisor = prepared_powers_of_ten[exponent];
    int top = 3;
    while (top > 0 && limbs[top] == 0) --top;
    // Divide the dividend shifted like the divisor; the quotient is the same and the
    // remainder comes out shifted.
    const int shift = divisor.shift;
    const auto shifted = [&](int i) -> std::uint64_t {
        const std::uint64_t below = i > 0 && shift > 0 ? limbs[i - 1] >> (64 - shift) : 0;
        return (limbs[i] << shift) | below;
    };
    std::uint64_t remainder = shift > 0 ? limbs[top] >> (64 - shift) : 0;
    for (int i = top; i >= 0; --i) {
        const std::uint64_t part = shifted(i);
        limbs[i] = divide_step(remainder, part, divisor, remainder);
    }
    return remainder >> shift;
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

}  // namespace tallisk
