// Times the number model's text conversions and decimal arithmetic, and the same arithmetic in
// GCC's std::decimal::decimal128 (libgcc's decimal library) on the same operands.
//
// The operands are 64 pairs drawn once from a fixed seed: magnitudes from 1 to 96 bits, scales
// 0 to 28, both signs, kept only where add, multiply and divide all succeed, so no timed loop
// ever raises. decimal128 has no text conversion in the standard library, so the text timings
// have no decimal128 counterpart.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "compute/arithmetic.h"
#include "compute/conversions.h"
#include "compute/decimal_value.h"
#include "compute/run_time_error.h"

#if defined(__GNUC__) && !defined(__clang__)
#define TALLISK_BENCH_DECIMAL128 1
#include <decimal/decimal>
#endif

namespace {

using tallisk::decimal_value;
using tallisk::uint128;

constexpr std::size_t pair_count = 64;  // a power of two: the index wraps with a mask

struct operand_pair {
    decimal_value left;
    decimal_value right;
};

decimal_value random_decimal(std::mt19937_64& random) {
    const int bits = 1 + static_cast<int>(random() % 96);
    const uint128 wide = (uint128{random()} << 64) | random();
    decimal_value value;
    value.magnitude = wide >> (128 - bits);
    value.scale = static_cast<std::uint8_t>(random() % (decimal_value::max_scale + 1));
    value.negative = (random() & 1) != 0;
    return value;
}

bool all_operations_succeed(const operand_pair& pair) {
    try {
        tallisk::add(pair.left, pair.right);
        tallisk::multiply(pair.left, pair.right);
        tallisk::divide(pair.left, pair.right);
        return true;
    } catch (const tallisk::run_time_error&) {
        return false;
    }
}

const std::array<operand_pair, pair_count>& operand_pairs() {
    static const std::array<operand_pair, pair_count> pairs = [] {
        std::array<operand_pair, pair_count> chosen;
        std::mt19937_64 random(20240611);
        for (std::size_t i = 0; i < pair_count;) {
            const operand_pair pair{random_decimal(random), random_decimal(random)};
            if (all_operations_succeed(pair)) chosen[i++] = pair;
        }
        return chosen;
    }();
    return pairs;
}

const std::array<std::string, pair_count>& operand_texts() {
    static const std::array<std::string, pair_count> texts = [] {
        std::array<std::string, pair_count> written;
        for (std::size_t i = 0; i < pair_count; ++i)
            written[i] = tallisk::number_to_text(operand_pairs()[i].left, ".");
        return written;
    }();
    return texts;
}

void text_to_decimal(benchmark::State& state) {
    const auto& texts = operand_texts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallisk::text_to_decimal(texts[i], "."));
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(text_to_decimal);

void decimal_to_text(benchmark::State& state) {
    const auto& pairs = operand_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallisk::number_to_text(pairs[i].left, "."));
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(decimal_to_text);

void text_round_trip(benchmark::State& state) {
    const auto& texts = operand_texts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tallisk::number_to_text(tallisk::text_to_decimal(texts[i], "."), "."));
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(text_round_trip);

template <decimal_value (*operation)(const decimal_value&, const decimal_value&)>
void tallisk_operation(benchmark::State& state) {
    const auto& pairs = operand_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(pairs[i].left, pairs[i].right));
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(tallisk_operation<tallisk::add>)->Name("tallisk/add");
BENCHMARK(tallisk_operation<tallisk::multiply>)->Name("tallisk/multiply");
BENCHMARK(tallisk_operation<tallisk::divide>)->Name("tallisk/divide");

#ifdef TALLISK_BENCH_DECIMAL128

using std::decimal::decimal128;

constexpr long long lower_unit = 1'000'000'000'000'000'000;  // 10^18

// Exact: a 96-bit magnitude has at most 29 digits, an upper part of at most 11 digits and a
// lower part of 18, each held by a long long; their sum needs at most 29 of decimal128's 34.
decimal128 to_decimal128(const decimal_value& value) {
    const auto upper = static_cast<long long>(value.magnitude / lower_unit);
    const auto lower = static_cast<long long>(value.magnitude % lower_unit);
    const decimal128 magnitude = std::decimal::make_decimal128(upper, 18 - value.scale) +
                                 std::decimal::make_decimal128(lower, -value.scale);
    return value.negative ? -magnitude : magnitude;
}

// The magnitude of a decimal128 at the given scale, read back through the same two parts.
uint128 magnitude_at_scale(decimal128 value, int scale) {
    if (value < decimal128(0)) value = -value;
    const decimal128 scaled = value * std::decimal::make_decimal128(1LL, scale);
    const long long upper =
        std::decimal::decimal128_to_long_long(scaled / std::decimal::make_decimal128(1LL, 18));
    const long long lower =
        std::decimal::decimal128_to_long_long(scaled - std::decimal::make_decimal128(upper, 18));
    return uint128(upper) * lower_unit + uint128(lower);
}

struct decimal128_pair {
    decimal128 left;
    decimal128 right;
};

const std::array<decimal128_pair, pair_count>& decimal128_pairs() {
    static const std::array<decimal128_pair, pair_count> pairs = [] {
        std::array<decimal128_pair, pair_count> converted;
        for (std::size_t i = 0; i < pair_count; ++i)
            converted[i] = {to_decimal128(operand_pairs()[i].left),
                            to_decimal128(operand_pairs()[i].right)};
        return converted;
    }();
    return pairs;
}

// Outside the timing: both kinds hold the same operands, and where our sum is exact (kept at
// the larger scale) decimal128's sum is the same number.
bool same_operands() {
    bool same = true;
    for (std::size_t i = 0; i < pair_count; ++i) {
        const operand_pair& ours = operand_pairs()[i];
        const decimal128_pair& theirs = decimal128_pairs()[i];
        const auto agrees = [](const decimal_value& value, decimal128 other) {
            const bool other_negative = other < decimal128(0);
            return magnitude_at_scale(other, value.scale) == value.magnitude &&
                   (value.is_zero() || other_negative == value.negative);
        };
        same = same && agrees(ours.left, theirs.left) && agrees(ours.right, theirs.right);
        const decimal_value sum = tallisk::add(ours.left, ours.right);
        if (sum.scale == std::max(ours.left.scale, ours.right.scale))
            same = same && agrees(sum, theirs.left + theirs.right);
        if (!same) std::fprintf(stderr, "decimal128 operands differ from ours at pair %zu\n", i);
    }
    return same;
}

void decimal128_add(benchmark::State& state) {
    const auto& pairs = decimal128_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        decimal128 outcome = pairs[i].left + pairs[i].right;
        benchmark::DoNotOptimize(outcome);
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(decimal128_add)->Name("decimal128/add");

void decimal128_multiply(benchmark::State& state) {
    const auto& pairs = decimal128_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        decimal128 outcome = pairs[i].left * pairs[i].right;
        benchmark::DoNotOptimize(outcome);
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(decimal128_multiply)->Name("decimal128/multiply");

void decimal128_divide(benchmark::State& state) {
    const auto& pairs = decimal128_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        decimal128 outcome = pairs[i].left / pairs[i].right;
        benchmark::DoNotOptimize(outcome);
        i = (i + 1) & (pair_count - 1);
    }
}
BENCHMARK(decimal128_divide)->Name("decimal128/divide");

#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef TALLISK_BENCH_DECIMAL128
    if (!same_operands()) return 1;
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
