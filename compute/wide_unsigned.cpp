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

// (high * 2^64 + low) / divisor for high < divisor, so that the quotient fits in 64 bits:
// one hardware division where the machine has it, not the generic 128-bit routine.
inline std::uint64_t divide_step(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                 std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t quotient;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(low), "d"(high), [divisor] "rm"(divisor));
    return quotient;
#else
    const uint128 dividend = (uint128{high} << 64) | low;
    remainder = static_cast<std::uint64_t>(dividend % divisor);
    return static_cast<std::uint64_t>(dividend / divisor);
#endif
}

}  // namespace

std::uint64_t uint256::divide(std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    int top = 3;
    while (top > 0 && limbs[top] == 0) --top;
    for (int i = top; i >= 0; --i) limbs[i] = divide_step(remainder, limbs[i], divisor, remainder);
    return remainder;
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
