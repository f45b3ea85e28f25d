#include "fitting.h"

#include <algorithm>

#include "compute/run_time_error.h"

namespace tallisk {
namespace {

const uint256 largest = uint256::from(decimal_value::max_magnitude);

// magnitude / 10^digits, rounded half to even; `inexact` counts as a non-zero tail beyond
// the magnitude's last digit.
uint256 drop_digits_rounded(uint256 magnitude, std::int64_t digits, bool inexact) {
    if (digits > max_power_of_ten) return {};  // below a tenth of the new unit
    constexpr int chunk_digits = 19;
    // Whole chunks of 19 digits below the rounding position only matter as a non-zero tail.
    bool tail = inexact;
    std::int64_t left = digits;
    for (; left > chunk_digits; left -= chunk_digits)
        tail |= magnitude.divide_by_power_of_ten(chunk_digits) != 0;
    // The last 1 to 19 digits in one division; their value against one half decides.
    const auto unit = static_cast<std::uint64_t>(power_of_ten_128(static_cast<int>(left)));
    const std::uint64_t dropped = magnitude.divide_by_power_of_ten(static_cast<int>(left));
    const std::uint64_t half = unit / 2;
    const bool odd = (magnitude.limbs[0] & 1) != 0;
    if (dropped > half || (dropped == half && (tail || odd))) magnitude.multiply_add(1, 1);
    return magnitude;
}

}  // namespace

decimal_value fit(const exact_result& result) {
    uint256 magnitude = result.magnitude;
    std::int64_t scale = result.scale;

    if (magnitude.is_zero()) return decimal_value{};

    if (scale < 0) {
        // A whole number with trailing zeros: it either fits at scale 0 or overflows.
        if (-scale > 29) throw run_time_error(error_number::overflow);
        for (; scale < 0; ++scale) {
            if (!magnitude.multiply_add(10, 0)) throw run_time_error(error_number::overflow);
        }
    }

    if (scale <= decimal_value::max_scale && !result.inexact && compare(magnitude, largest) <= 0)
        return decimal_value{result.negative, static_cast<std::uint8_t>(scale),
                             magnitude.low_128()};

    // Drop as few digits as the scale limit and the 29 digits of the largest magnitude
    // require; rounding up can add one more digit, in which case one more is dropped.
    std::int64_t dropped = std::max<std::int64_t>(
        {scale - decimal_value::max_scale, magnitude.decimal_digits() - 29, 1});
    for (;; ++dropped) {
        if (dropped > scale) throw run_time_error(error_number::overflow);
        const uint256 rounded = drop_digits_rounded(magnitude, dropped, result.inexact);
        if (compare(rounded, largest) <= 0) {
            if (rounded.is_zero()) return decimal_value{};
            return decimal_value{result.negative, static_cast<std::uint8_t>(scale - dropped),
                                 rounded.low_128()};
        }
    }
}

}  // namespace tallisk
