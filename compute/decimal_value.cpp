#include "compute/decimal_value.h"

#include "wide_unsigned.h"

namespace tallisk {

bool operator==(const decimal_value& left, const decimal_value& right) {
    if (left.is_zero() || right.is_zero()) return left.is_zero() && right.is_zero();
    if (left.negative != right.negative) return false;
    // Bring both to the larger scale; 2^96 * 10^28 fits easily in 256 bits.
    const int scale = left.scale > right.scale ? left.scale : right.scale;
    const uint256 left_aligned = multiply(left.magnitude, power_of_ten_128(scale - left.scale));
    const uint256 right_aligned = multiply(right.magnitude, power_of_ten_128(scale - right.scale));
    return left_aligned == right_aligned;
}

}  // namespace tallisk
