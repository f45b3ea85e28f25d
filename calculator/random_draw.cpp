#include "random_draw.h"

#include <bit>

namespace tallisk {

void random_draw::reseed(float seed) noexcept {
    // Mixed in, not replacing; the following step spreads it so nearby seeds diverge.
    state_ ^= std::bit_cast<std::uint32_t>(seed);
    state_ = next_bits();
}

float random_draw::next_unit() noexcept {
    // The top 24 bits fill a float's significand exactly, so the value never rounds up to 1.
    constexpr float unit = 1.0f / 16777216.0f;
    return static_cast<float>(next_bits() >> 40) * unit;
}

std::uint64_t random_draw::next_bits() noexcept {
    // splitmix64: a Weyl step, then a finaliser mixing every state bit into every output bit.
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace tallisk
