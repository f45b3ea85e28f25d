#include "compute/number_text_checker.h"

#include <algorithm>

#include "compute/conversions.h"

namespace tallisk {
namespace {

// The grammar as the parser walks it, one code unit at a time.
enum state : std::uint8_t {
    lead,           // blanks only
    sign,           // a sign after the blanks
    integer,        // integer digits
    bare_point,     // a separator with no digit before it
    fraction,       // after a separator that follows a digit, or in the fraction digits
    exponent_mark,  // "E" or "e"
    exponent_sign,  // its sign
    exponent,       // exponent digits
    trailing,       // blanks after a whole number
    dead,           // no longer a number, whatever follows
};

enum kind : std::uint8_t { digit, blank, plus_minus, point, e_mark, other };

constexpr std::uint8_t next_state[10][6] = {
    // by kind: digit, blank, plus_minus, point, e_mark, other
    {integer, lead, sign, bare_point, dead, dead},             // lead
    {integer, dead, dead, bare_point, dead, dead},             // sign
    {integer, trailing, dead, fraction, exponent_mark, dead},  // integer
    {fraction, dead, dead, dead, dead, dead},                  // bare_point
    {fraction, trailing, dead, dead, exponent_mark, dead},     // fraction
    {exponent, dead, exponent_sign, dead, dead, dead},         // exponent_mark
    {exponent, dead, dead, dead, dead, dead},                  // exponent_sign
    {exponent, trailing, dead, dead, dead, dead},              // exponent
    {dead, trailing, dead, dead, dead, dead},                  // trailing
    {dead, dead, dead, dead, dead, dead},                      // dead
};

bool accepts(std::uint8_t s) {
    return s == integer || s == fraction || s == exponent || s == trailing;
}

bool is_digit(char16_t c) {
    return static_cast<char16_t>(c - u'0') < 10;
}

// Past the run of code units from `at` that `same` holds for, a block at a time while it can.
template <typename test>
std::size_t skip_run(std::u16string_view text, std::size_t at, test same) {
    constexpr std::size_t block = 32;
    const char16_t* units = text.data();
    while (at + block <= text.size()) {
        // Every unit tested, without branches, so that the compiler vectorises the block.
        unsigned odd = 0;
        for (std::size_t i = 0; i < block; ++i) odd |= same(units[at + i]) ? 0u : 1u;
        if (odd != 0) break;
        at += block;
    }
    while (at < text.size() && same(text[at])) ++at;
    return at;
}

}  // namespace

std::uint8_t number_text_checker::read(std::uint8_t s, std::u16string_view part) const {
    const char16_t separator = separator_.empty() ? char16_t{0} : separator_.front();
    std::size_t at = 0;
    while (at < part.size() && s != dead) {
        if (s == integer || s == fraction || s == exponent) {
            at = skip_run(part, at, [](char16_t c) { return is_digit(c); });
        } else if (s == lead || s == trailing) {
            at = skip_run(part, at, [](char16_t c) { return c == u' '; });
        }
        if (at == part.size()) break;
        const char16_t c = part[at++];
        const kind k = is_digit(c)                             ? digit
                       : c == u' '                             ? blank
                       : c == u'+' || c == u'-'                ? plus_minus
                       : c == u'E' || c == u'e'                ? e_mark
                       : !separator_.empty() && c == separator ? point
                                                               : other;
        s = next_state[s][k];
    }
    return s;
}

bool number_text_checker::check(std::u16string_view text, std::u16string_view separator) {
    separator_.assign(separator);
    const auto used = [](char16_t c) {
        return is_digit(c) || c == u' ' || c == u'+' || c == u'-' || c == u'E' || c == u'e';
    };
    follows_edits_ = separator.empty() || (separator.size() == 1 && !used(separator.front()));
    marks_.clear();
    if (!follows_edits_) {
        numeric_ = is_numeric_text(text, separator);
        return numeric_;
    }
    marks_.push_back({0, lead});
    read_on(text, {});
    return numeric_;
}

bool number_text_checker::update(std::u16string_view text, std::size_t position,
                                 std::size_t removed, std::size_t inserted) {
    if (!follows_edits_) {
        numeric_ = is_numeric_text(text, separator_);
        return numeric_;
    }
    // Marks up to the edit's start still hold; those strictly past its old end hold for the same
    // text, which now stands `inserted - removed` further on. Strictly: a mark at the old end
    // would land on the edit's start when nothing is inserted, and marks would pile up there.
    const auto first_after = std::find_if(
        marks_.begin(), marks_.end(), [&](const mark& m) { return m.at > position + removed; });
    std::vector<mark> after(first_after, marks_.end());
    for (mark& m : after) m.at = m.at - removed + inserted;
    marks_.erase(
        std::find_if(marks_.begin(), marks_.end(), [&](const mark& m) { return m.at > position; }),
        marks_.end());
    read_on(text, std::move(after));
    return numeric_;
}

void number_text_checker::read_on(std::u16string_view text, std::vector<mark> after) {
    std::uint8_t s = marks_.back().state;
    std::size_t at = marks_.back().at;
    for (std::size_t i = 0;; ++i) {
        const std::size_t to = i < after.size() ? after[i].at : text.size();
        while (to - at > mark_spacing) {
            s = read(s, text.substr(at, mark_spacing));
            at += mark_spacing;
            marks_.push_back({at, s});
        }
        s = read(s, text.substr(at, to - at));
        at = to;
        if (i == after.size()) {
            end_state_ = s;
            break;
        }
        if (after[i].state == s) {
            // From here on the text and the state are as before: so is the end.
            marks_.insert(marks_.end(), after.begin() + static_cast<std::ptrdiff_t>(i),
                          after.end());
            break;
        }
        marks_.push_back({at, s});
    }
    numeric_ = accepts(end_state_);
}

}  // namespace tallisk
