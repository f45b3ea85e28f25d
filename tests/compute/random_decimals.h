#pragma once

// Reproducible random operands for the cross-checks: a fixed seed, and magnitudes spread over
// every bit length with extra weight on the values where the fitting rule has its limits.

#include <cstdint>
#include <random>
#include <string>

#include "compute/decimal_value.h"

namespace tallisk_test {

class random_decimals {
public:
    explicit random_decimals(std::uint64_t seed) : engine_(seed) {}

    // Uniform in 0 .. count - 1 (count small, so the bias of the modulo does not matter).
    std::uint64_t below(std::uint64_t count) { return engine_() % count; }

    // A random integer of at most `bits` bits (0 to 128).
    tallisk::uint128 bits(int count) {
        const tallisk::uint128 all = (tallisk::uint128{engine_()} << 64) | engine_();
        if (count <= 0) return 0;
        if (count >= 128) return all;
        return all & ((tallisk::uint128{1} << count) - 1);
    }

    tallisk::uint128 magnitude() {
        switch (below(16)) {
            case 0:
                return tallisk::decimal_value::max_magnitude - static_cast<unsigned>(below(3));
            case 1:
                return 0;
            case 2:
            case 3: {
                tallisk::uint128 power = 1;
                for (auto i = below(29); i > 0; --i) power *= 10;
                if (below(2) == 0) return power;
                return below(2) == 0 ? power + 1 : power - 1;
            }
            default:
                return bits(static_cast<int>(below(97)));
        }
    }

    tallisk::decimal_value decimal() {
        tallisk::decimal_value value;
        value.negative = below(2) == 1;
        value.scale = static_cast<std::uint8_t>(below(tallisk::decimal_value::max_scale + 1));
        value.magnitude = magnitude();
        return value;
    }

    // A run of `count` random decimal digits.
    std::string digits(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
        return text;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace tallisk_test
