#pragma once

#include <cstdint>

namespace tallisk {

__extension__ typedef unsigned __int128 uint128;

// A scaled decimal number: (-1)^negative * magnitude / 10^scale, with a 96-bit magnitude and
// 0 to 28 fraction digits. One value may have several representations (1.5 is 15 at scale 1
// or 150 at scale 2); they compare equal and give the same text.
struct decimal_value {
    static constexpr int max_scale = 28;
    static constexpr uint128 max_magnitude = (uint128{1} << 96) - 1;

    bool negative = false;
    std::uint8_t scale = 0;
    uint128 magnitude = 0;

    bool is_zero() const { return magnitude == 0; }

    // Equality of values, not of representations; a negative zero equals zero.
    friend bool operator==(const decimal_value& left, const decimal_value& right);
};

}  // namespace tallisk
