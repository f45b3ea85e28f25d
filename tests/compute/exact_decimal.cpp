#include "exact_decimal.h"

#include <algorithm>
#include <stdexcept>

namespace tallisk_test {

using tallisk::decimal_value;
using tallisk::uint128;

big_unsigned::big_unsigned(uint128 value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value % base));
        value /= base;
    }
}

big_unsigned big_unsigned::from_digits(std::string_view digits) {
    big_unsigned result;
    std::size_t end = digits.size();
    while (end > 0) {
        const std::size_t begin = end >= 9 ? end - 9 : 0;
        std::uint32_t limb = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (digits[i] < '0' || digits[i] > '9') throw std::invalid_argument("not a digit");
            limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
        }
        result.limbs_.push_back(limb);
        end = begin;
    }
    result.trim();
    return result;
}

big_unsigned big_unsigned::power_of_ten(int exponent) {
    return big_unsigned(1).times_power_of_ten(exponent);
}

std::string big_unsigned::digits() const {
    if (limbs_.empty()) return "0";
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

std::optional<uint128> big_unsigned::to_uint128() const {
    const uint128 limit = ~uint128{0};
    uint128 value = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        if (value > (limit - *limb) / base) return std::nullopt;
        value = value * base + *limb;
    }
    return value;
}

big_unsigned big_unsigned::times_small(std::uint32_t factor) const {
    big_unsigned result;
    std::uint64_t carry = 0;
    for (const std::uint32_t limb : limbs_) {
        const std::uint64_t current = std::uint64_t{limb} * factor + carry;
        result.limbs_.push_back(static_cast<std::uint32_t>(current % base));
        carry = current / base;
    }
    while (carry != 0) {
        result.limbs_.push_back(static_cast<std::uint32_t>(carry % base));
        carry /= base;
    }
    result.trim();
    return result;
}

big_unsigned big_unsigned::times_power_of_ten(int exponent) const {
    if (exponent < 0) throw std::invalid_argument("negative power of ten");
    big_unsigned result = *this;
    if (result.is_zero()) return result;
    result.limbs_.insert(result.limbs_.begin(), static_cast<std::size_t>(exponent / 9), 0);
    std::uint32_t factor = 1;
    for (int i = 0; i < exponent % 9; ++i) factor *= 10;
    return result.times_small(factor);
}

int compare(const big_unsigned& left, const big_unsigned& right) {
    if (left.limbs_.size() != right.limbs_.size()) {
        return left.limbs_.size() < right.limbs_.size() ? -1 : 1;
    }
    for (std::size_t i = left.limbs_.size(); i-- > 0;) {
        if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] < right.limbs_[i] ? -1 : 1;
    }
    return 0;
}

big_unsigned operator+(const big_unsigned& left, const big_unsigned& right) {
    big_unsigned result;
    const std::size_t size = std::max(left.limbs_.size(), right.limbs_.size());
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t sum = carry;
        if (i < left.limbs_.size()) sum += left.limbs_[i];
        if (i < right.limbs_.size()) sum += right.limbs_[i];
        carry = sum >= big_unsigned::base ? 1 : 0;
        result.limbs_.push_back(sum - carry * big_unsigned::base);
    }
    if (carry != 0) result.limbs_.push_back(carry);
    return result;
}

big_unsigned operator-(const big_unsigned& left, const big_unsigned& right) {
    if (compare(left, right) < 0) throw std::logic_error("negative difference");
    big_unsigned result;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < left.limbs_.size(); ++i) {
        std::int64_t difference = std::int64_t{left.limbs_[i]} - borrow;
        if (i < right.limbs_.size()) difference -= right.limbs_[i];
        borrow = difference < 0 ? 1 : 0;
        result.limbs_.push_back(
            static_cast<std::uint32_t>(difference + borrow * big_unsigned::base));
    }
    result.trim();
    return result;
}

big_unsigned operator*(const big_unsigned& left, const big_unsigned& right) {
    if (left.is_zero() || right.is_zero()) return {};
    big_unsigned result;
    result.limbs_.assign(left.limbs_.size() + right.limbs_.size(), 0);
    for (std::size_t i = 0; i < left.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < right.limbs_.size(); ++j) {
            const std::uint64_t current =
                result.limbs_[i + j] + std::uint64_t{left.limbs_[i]} * right.limbs_[j] + carry;
            result.limbs_[i + j] = static_cast<std::uint32_t>(current % big_unsigned::base);
            carry = current / big_unsigned::base;
        }
        result.limbs_[i + right.limbs_.size()] += static_cast<std::uint32_t>(carry);
    }
    result.trim();
    return result;
}

std::pair<big_unsigned, big_unsigned> divide(const big_unsigned& dividend,
                                             const big_unsigned& divisor) {
    if (divisor.is_zero()) throw std::invalid_argument("division by zero");
    big_unsigned quotient;
    big_unsigned remainder;
    quotient.limbs_.assign(dividend.limbs_.size(), 0);
    // Long division one limb at a time. The remainder stays below divisor * base, so each
    // quotient limb is below base; a floating estimate is corrected exactly by the loops.
    for (std::size_t i = dividend.limbs_.size(); i-- > 0;) {
        remainder.limbs_.insert(remainder.limbs_.begin(), dividend.limbs_[i]);
        remainder.trim();
        if (compare(remainder, divisor) < 0) continue;
        const long double estimate = remainder.approximate() / divisor.approximate();
        auto guess = static_cast<std::uint32_t>(
            std::min<long double>(estimate, static_cast<long double>(big_unsigned::base - 1)));
        big_unsigned product = divisor.times_small(guess);
        while (compare(product, remainder) > 0) {
            --guess;
            product = product - divisor;
        }
        remainder = remainder - product;
        while (compare(remainder, divisor) >= 0) {
            ++guess;
            remainder = remainder - divisor;
        }
        quotient.limbs_[i] = guess;
    }
    quotient.trim();
    return {quotient, remainder};
}

void big_unsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

long double big_unsigned::approximate() const {
    long double value = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) value = value * base + *limb;
    return value;
}

exact_decimal exact(const decimal_value& value) {
    return {value.negative, big_unsigned(value.magnitude), value.scale};
}

exact_decimal exact_sum(const exact_decimal& left, const exact_decimal& right) {
    const int scale = std::max(left.scale, right.scale);
    const big_unsigned l = left.magnitude.times_power_of_ten(scale - left.scale);
    const big_unsigned r = right.magnitude.times_power_of_ten(scale - right.scale);
    if (left.negative == right.negative) return {left.negative, l + r, scale};
    if (compare(l, r) >= 0) return {left.negative, l - r, scale};
    return {right.negative, r - l, scale};
}

exact_decimal exact_negation(exact_decimal value) {
    value.negative = !value.negative;
    return value;
}

exact_decimal exact_product(const exact_decimal& left, const exact_decimal& right) {
    return {left.negative != right.negative, left.magnitude * right.magnitude,
            left.scale + right.scale};
}

std::optional<decimal_value> fit(bool negative, const big_unsigned& numerator,
                                 const big_unsigned& denominator) {
    // One exact division at scale 28; every smaller scale drops digits of that quotient, and
    // the dropped digits together with the remainder tell how it rounds.
    const auto [quotient, remainder] =
        divide(numerator.times_power_of_ten(decimal_value::max_scale), denominator);
    const std::string digits = quotient.digits();
    const big_unsigned max_magnitude(decimal_value::max_magnitude);
    const int remainder_against_half = compare(remainder.times_small(2), denominator);

    for (std::size_t dropped = 0; dropped <= decimal_value::max_scale; ++dropped) {
        std::string kept = "0";
        std::string tail = digits;
        if (dropped < digits.size()) {
            kept = digits.substr(0, digits.size() - dropped);
            tail = digits.substr(digits.size() - dropped);
        } else {
            tail.insert(0, dropped - digits.size(), '0');
        }
        // How the discarded part compares with one half of the last kept digit's unit.
        int against_half = remainder_against_half;
        if (dropped > 0) {
            const bool rest_zero =
                remainder.is_zero() &&
                std::all_of(tail.begin() + 1, tail.end(), [](char c) { return c == '0'; });
            against_half = tail[0] > '5' ? 1 : tail[0] < '5' ? -1 : rest_zero ? 0 : 1;
        }
        big_unsigned magnitude = big_unsigned::from_digits(kept);
        if (against_half > 0 || (against_half == 0 && magnitude.is_odd())) {
            magnitude = magnitude + big_unsigned(1);
        }
        if (compare(magnitude, max_magnitude) <= 0) {
            decimal_value value;
            value.negative = negative;
            value.scale = static_cast<std::uint8_t>(decimal_value::max_scale - dropped);
            value.magnitude = *magnitude.to_uint128();
            return value;
        }
    }
    return std::nullopt;
}

std::optional<decimal_value> fit(const exact_decimal& value) {
    return fit(value.negative, value.magnitude, big_unsigned::power_of_ten(value.scale));
}

std::optional<decimal_value> fitted_quotient(const exact_decimal& left,
                                             const exact_decimal& right) {
    return fit(left.negative != right.negative, left.magnitude.times_power_of_ten(right.scale),
               right.magnitude.times_power_of_ten(left.scale));
}

}  // namespace tallisk_test
