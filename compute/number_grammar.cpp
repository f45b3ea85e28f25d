/*
 * Splits a number's text into sign, digit runs and exponent in one left-to-right pass, with one
 * template behind both the UTF-8 and UTF-16 entry points. An index moves forward through the skip
 * helpers, and each piece is cut out where it stops. The digit runs are views into the caller's
 * text, so the result must not outlive that text. A mismatch gives nullopt, not an exception.
 */
#include "number_grammar.h"

namespace tallisk {
namespace {

// The grammar is all ASCII, so any other code unit, UTF-8 or UTF-16, matches nothing.
template <typename Char>
bool is_digit(Char c) {
    return c >= '0' && c <= '9';
}

template <typename Char>
std::size_t skip_digits(std::basic_string_view<Char> text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

template <typename Char>
std::size_t skip_blanks(std::basic_string_view<Char> text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

template <typename Char>
std::optional<basic_number_text_parts<Char>> parse(std::basic_string_view<Char> text,
                                                   std::basic_string_view<Char> separator) {
    using parts_type = basic_number_text_parts<Char>;
    parts_type parts;
    std::size_t at = skip_blanks(text, 0);

    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        parts.negative = text[at] == '-';
        ++at;
    }

    const std::size_t integer_end = skip_digits(text, at);
    parts.integer_digits = text.substr(at, integer_end - at);
    at = integer_end;
    // The index never passes the text's end, so substr cannot throw; at the end it gives an empty
    // view, which differs from the non-empty separator.
    if (!separator.empty() && text.substr(at, separator.size()) == separator) {
        at += separator.size();
        const std::size_t fraction_end = skip_digits(text, at);
        parts.fraction_digits = text.substr(at, fraction_end - at);
        at = fraction_end;
    }
    // With "," as separator, "5," and ",5" pass, but "," alone does not.
    if (parts.integer_digits.empty() && parts.fraction_digits.empty()) return std::nullopt;

    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool exponent_negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            exponent_negative = text[at] == '-';
            ++at;
        }
        const std::size_t exponent_start = at;
        std::int64_t exponent = 0;
        for (; at < text.size() && is_digit(text[at]); ++at) {
            // Testing before multiplying keeps the exponent below 10^16 however many digits
            // follow; the surplus ones are still consumed, then the value is clamped.
            if (exponent < parts_type::exponent_limit) exponent = exponent * 10 + (text[at] - '0');
        }
        if (at == exponent_start) return std::nullopt;
        if (exponent > parts_type::exponent_limit) exponent = parts_type::exponent_limit;
        parts.exponent = exponent_negative ? -exponent : exponent;
    }

    // Anything left after the blanks, such as a second separator, rejects the whole text.
    if (skip_blanks(text, at) != text.size()) return std::nullopt;
    return parts;
}

}  // namespace

std::optional<number_text_parts> parse_number_text(std::string_view text,
                                                   std::string_view separator) noexcept {
    return parse(text, separator);
}

std::optional<basic_number_text_parts<char16_t>> parse_number_text(
    std::u16string_view text, std::u16string_view separator) noexcept {
    return parse(text, separator);
}

}  // namespace tallisk
