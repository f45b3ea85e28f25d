#include "tests/compute/decimal_helpers.h"

#include <sstream>
#include <stdexcept>

namespace tallisk {

void PrintTo(const decimal_value& value, std::ostream* out) {
    *out << tallisk_test::plain_text(value) << " (negative " << value.negative << ", scale "
         << static_cast<int>(value.scale) << ", magnitude "
         << tallisk_test::digits_of(value.magnitude) << ")";
}

}  // namespace tallisk

namespace tallisk_test {

uint128 uint128_of(std::string_view digits) {
    if (digits.empty()) throw std::invalid_argument("no digits");
    uint128 value = 0;
    const uint128 limit = ~uint128{0};
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') throw std::invalid_argument(std::string(digits));
        const auto next = static_cast<unsigned>(digit - '0');
        if (value > (limit - next) / 10) throw std::invalid_argument(std::string(digits));
        value = value * 10 + next;
    }
    return value;
}

decimal_value dec(std::string_view literal) {
    std::string_view rest = literal;
    decimal_value value;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        value.negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::string digits;
    std::size_t scale = 0;
    bool after_point = false;
    for (const char c : rest) {
        if (c == '.' && !after_point) {
            after_point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (after_point) ++scale;
        } else {
            throw std::invalid_argument("not a plain literal: " + std::string(literal));
        }
    }
    value.magnitude = uint128_of(digits);
    if (scale > decimal_value::max_scale || value.magnitude > decimal_value::max_magnitude) {
        throw std::invalid_argument("does not fit a decimal value: " + std::string(literal));
    }
    value.scale = static_cast<std::uint8_t>(scale);
    return value;
}

namespace {

// Strips trailing zeros of the fraction and the sign of a zero: one form per value.
decimal_value canonical(decimal_value value) {
    while (value.scale > 0 && value.magnitude % 10 == 0) {
        value.magnitude /= 10;
        --value.scale;
    }
    if (value.magnitude == 0) {
        value.negative = false;
        value.scale = 0;
    }
    return value;
}

std::string describe(const decimal_value& value) {
    std::ostringstream out;
    tallisk::PrintTo(value, &out);
    return out.str();
}

}  // namespace

::testing::AssertionResult same_value(const decimal_value& actual, const decimal_value& expected) {
    if (actual.scale > decimal_value::max_scale ||
        actual.magnitude > decimal_value::max_magnitude) {
        return ::testing::AssertionFailure() << "malformed value " << describe(actual);
    }
    const decimal_value a = canonical(actual);
    const decimal_value e = canonical(expected);
    if (a.negative == e.negative && a.scale == e.scale && a.magnitude == e.magnitude) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "gave " << describe(actual) << ", expected " << describe(expected);
}

}  // namespace tallisk_test
