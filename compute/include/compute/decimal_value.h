#pragma once

#include <cstdint>

namespace tallisk {

__extension__ typedef unsigned __int128 uint128;

// (-1)^negative * magnitude / 10^scale: a 96-bit magnitude, 0 to 28 fraction digits.
// 1.5 may be 15 at scale 1 or 150 at scale 2; both compare equal and write the same.
struct decimal_value {
    static constexpr int max_scale = 28;
    static constexpr uint128 max_magnitude = (uint128{1} << 96) - 1;

    bool negative = false;
    std::uint8_t scale = 0;
    uint128 magnitude = 0;

    bool is_zero() const { return magnitude == 0; }

    // Equal values, whatever the representation; -0 equals 0.
    friend bool operator==(const decimal_value& left, const decimal_value& right);
};

}  // namespace tallisk
