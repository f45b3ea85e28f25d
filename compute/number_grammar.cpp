#include "number_grammar.h"

namespace tallisk {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

std::size_t skip_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

}  // namespace

std::optional<number_text_parts> parse_number_text(std::string_view text,
                                                   std::string_view separator) noexcept {
    number_text_parts parts;
    std::size_t at = skip_blanks(text, 0);

    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        parts.negative = text[at] == '-';
        ++at;
    }

    const std::size_t integer_end = skip_digits(text, at);
    parts.integer_digits = text.substr(at, integer_end - at);
    at = integer_end;
    if (!separator.empty() && text.substr(at, separator.size()) == separator) {
        at += separator.size();
        const std::size_t fraction_end = skip_digits(text, at);
        parts.fraction_digits = text.substr(at, fraction_end - at);
        at = fraction_end;
    }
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
            if (exponent < number_text_parts::exponent_limit)
                exponent = exponent * 10 + (text[at] - '0');
        }
        if (at == exponent_start) return std::nullopt;
        if (exponent > number_text_parts::exponent_limit)
            exponent = number_text_parts::exponent_limit;
        parts.exponent = exponent_negative ? -exponent : exponent;
    }

    if (skip_blanks(text, at) != text.size()) return std::nullopt;
    return parts;
}

}  // namespace tallisk
