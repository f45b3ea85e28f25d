#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallisk {

// A text that matches the number grammar, taken apart. Its value is
// (integer_digits fraction_digits) * 10^(exponent - fraction_digits.size()).
template <typename Char>
struct basic_number_text_parts {
    // Exponents are clamped here: no value this far out differs from one at the limit
    // (everything beyond either overflows or rounds to zero), and the clamp keeps every
    // later scale computation far inside 64 bits.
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

// The same over UTF-16, the text as a text field holds it: a field of any length is checked
// where it stands, with no converted copy.
std::optional<basic_number_text_parts<char16_t>> parse_number_text(
    std::u16string_view text, std::u16string_view separator) noexcept;

}  // namespace tallisk
