#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallisk {

// A matching text taken apart; its value is
// (integer_digits fraction_digits) * 10^(exponent - fraction_digits.size()).
template <typename Char>
struct basic_number_text_parts {
    // Beyond this everything overflows or rounds to zero; clamping keeps scales in 64 bits.
    static constexpr std::int64_t exponent_limit = 1'000'000'000'000'000;

    bool negative = false;
    std::basic_string_view<Char> integer_digits;
    std::basic_string_view<Char> fraction_digits;
    std::int64_t exponent = 0;
};

using number_text_parts = basic_number_text_parts<char>;

// One pass over the text; nullopt when it does not match the grammar.
std::optional<number_text_parts> parse_number_text(std::string_view text,
                                                   std::string_view separator) noexcept;

// The same over UTF-16, as a field holds it, without a converted copy.
std::optional<basic_number_text_parts<char16_t>> parse_number_text(
    std::u16string_view text, std::u16string_view separator) noexcept;

}  // namespace tallisk
