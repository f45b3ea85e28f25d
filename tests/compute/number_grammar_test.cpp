// Which texts are numbers: is_numeric_text, and the agreement of both conversions with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "tests/compute/decimal_helpers.h"

namespace tallisk_test {
namespace {

using tallisk::is_numeric_text;
using tallisk::text_to_decimal;
using tallisk::text_to_double;

struct grammar_case {
    std::string_view text;
    std::string_view separator;
    bool numeric;
};

void PrintTo(const grammar_case& row, std::ostream* out) {
    *out << '"' << row.text << "\" with separator \"" << row.separator << '"';
}

// A numeric text never raises 13 in either conversion (it may still overflow with 6); any
// other text raises 13 in both.
void expect_conversions_agree(std::string_view text, std::string_view separator, bool numeric) {
    const auto number_of_failure = [&](auto convert) -> std::int32_t {
        try {
            convert(text, separator);
        } catch (const tallisk::run_time_error& error) {
            return error.number();
        }
        return 0;
    };
    const std::int32_t decimal_failure = number_of_failure(text_to_decimal);
    const std::int32_t double_failure = number_of_failure(text_to_double);
    if (numeric) {
        EXPECT_NE(decimal_failure, tallisk::error_number::type_mismatch) << "text_to_decimal";
        EXPECT_NE(double_failure, tallisk::error_number::type_mismatch) << "text_to_double";
    } else {
        EXPECT_EQ(decimal_failure, tallisk::error_number::type_mismatch) << "text_to_decimal";
        EXPECT_EQ(double_failure, tallisk::error_number::type_mismatch) << "text_to_double";
    }
}

// The UTF-16 form of a UTF-8 text, as a text field holds it.
std::u16string utf16_of(std::string_view utf8) {
    std::u16string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
        const int length = byte(0) < 0x80 ? 1 : byte(0) < 0xE0 ? 2 : byte(0) < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
        for (int i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        at += length;
    }
    return out;
}

class number_grammar : public ::testing::TestWithParam<grammar_case> {};

TEST_P(number_grammar, decides_numeric_and_conversions_agree) {
    const grammar_case& row = GetParam();
    EXPECT_EQ(is_numeric_text(row.text, row.separator), row.numeric);
    EXPECT_EQ(is_numeric_text(utf16_of(row.text), utf16_of(row.separator)), row.numeric)
        << "as UTF-16";
    expect_conversions_agree(row.text, row.separator, row.numeric);
}

INSTANTIATE_TEST_SUITE_P(
    point_separator, number_grammar,
    ::testing::Values(grammar_case{"5", ".", true}, grammar_case{"5.", ".", true},
                      grammar_case{".5", ".", true}, grammar_case{"5.25", ".", true},
                      grammar_case{" 12 ", ".", true}, grammar_case{"   -5", ".", true},
                      grammar_case{"+5", ".", true}, grammar_case{"-0", ".", true},
                      grammar_case{"007", ".", true}, grammar_case{"1E5", ".", true},
                      grammar_case{"1e5", ".", true}, grammar_case{"1E+5", ".", true},
                      grammar_case{"1E-5", ".", true}, grammar_case{"1E0005", ".", true},
                      grammar_case{".5E1", ".", true}, grammar_case{"5.E1", ".", true},
                      grammar_case{" +1.5e-3   ", ".", true}, grammar_case{"1E+30", ".", true},
                      grammar_case{"1E+400", ".", true}, grammar_case{"1E-400", ".", true},
                      grammar_case{"-.0", ".", true},
                      // Not numbers.
                      grammar_case{"", ".", false}, grammar_case{" ", ".", false},
                      grammar_case{"    ", ".", false}, grammar_case{"+", ".", false},
                      grammar_case{"-", ".", false}, grammar_case{".", ".", false},
                      grammar_case{"+.", ".", false}, grammar_case{" - ", ".", false},
                      grammar_case{"E5", ".", false}, grammar_case{".E5", ".", false},
                      grammar_case{"1E", ".", false}, grammar_case{"1E+", ".", false},
                      grammar_case{"1e-", ".", false}, grammar_case{"1..2", ".", false},
                      grammar_case{"1.2.3", ".", false}, grammar_case{"++1", ".", false},
                      grammar_case{"+-1", ".", false}, grammar_case{"- 1", ".", false},
                      grammar_case{"1 2", ".", false}, grammar_case{"1-", ".", false},
                      grammar_case{"1+", ".", false}, grammar_case{"1E5.5", ".", false},
                      grammar_case{"1E5E5", ".", false}, grammar_case{"1E 5", ".", false},
                      grammar_case{"1 E5", ".", false}, grammar_case{"1E+-5", ".", false},
                      grammar_case{"\t1", ".", false}, grammar_case{"1\t", ".", false},
                      grammar_case{"1\n", ".", false},
                      grammar_case{"\xC2\xA0"
                                   "1",
                                   ".", false},
                      grammar_case{"1,000", ".", false}, grammar_case{"1,5", ".", false},
                      grammar_case{"1 000", ".", false}, grammar_case{"1'000", ".", false},
                      grammar_case{"$1", ".", false}, grammar_case{"1$", ".", false},
                      grammar_case{"(1)", ".", false}, grammar_case{"0x10", ".", false},
                      grammar_case{"&H10", ".", false}, grammar_case{"1%", ".", false},
                      grammar_case{"1D5", ".", false}, grammar_case{"1f", ".", false},
                      grammar_case{"inf", ".", false}, grammar_case{"nan", ".", false},
                      grammar_case{"Infinity", ".", false}, grammar_case{"abc", ".", false},
                      grammar_case{"\xEF\xBC\x91", ".", false},  // a full-width digit one
                      grammar_case{"\xD9\xA1", ".", false}));    // an Arabic-Indic digit one

INSTANTIATE_TEST_SUITE_P(
    comma_separator, number_grammar,
    ::testing::Values(grammar_case{"1,1", ",", true}, grammar_case{"5,", ",", true},
                      grammar_case{",5", ",", true}, grammar_case{" -1,5E+2 ", ",", true},
                      grammar_case{"5", ",", true},
                      // The decimal-point keys rely on this one.
                      grammar_case{"1.1", ",", false}, grammar_case{".5", ",", false},
                      grammar_case{"5.", ",", false}, grammar_case{",", ",", false},
                      grammar_case{"1,2,3", ",", false}, grammar_case{"1.000,5", ",", false},
                      grammar_case{"1,000.5", ",", false}));

// Where a byte may stand: alone, before a 1, between 1 and 2, after a 1. Every byte value is
// tried in every place with both separators.
TEST(number_grammar_bytes, every_byte_value_in_every_place) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const std::string_view separator : {".", ","}) {
        const char separator_char = separator.front();
        for (int code = 0; code <= 255; ++code) {
            const char c = static_cast<char>(code);
            SCOPED_TRACE("byte " + std::to_string(code) + ", separator \"" +
                         std::string(separator) + "\"");

            const std::string alone(1, c);
            EXPECT_EQ(is_numeric_text(alone, separator), is_digit(c)) << "alone";
            expect_conversions_agree(alone, separator, is_digit(c));

            const std::string before = alone + "1";
            const bool before_ok =
                is_digit(c) || c == ' ' || c == '+' || c == '-' || c == separator_char;
            EXPECT_EQ(is_numeric_text(before, separator), before_ok) << "before a digit";
            expect_conversions_agree(before, separator, before_ok);

            const std::string inside = "1" + alone + "2";
            const bool inside_ok = is_digit(c) || c == separator_char || c == 'E' || c == 'e';
            EXPECT_EQ(is_numeric_text(inside, separator), inside_ok) << "between digits";
            expect_conversions_agree(inside, separator, inside_ok);

            const std::string after = "1" + alone;
            const bool after_ok = is_digit(c) || c == ' ' || c == separator_char;
            EXPECT_EQ(is_numeric_text(after, separator), after_ok) << "after a digit";
            expect_conversions_agree(after, separator, after_ok);
        }
    }
}

// In UTF-16 every code unit counts whole: one whose low byte is a digit, a sign, a point or an
// E is none of them. A separator outside ASCII (the Arabic decimal separator) works as any.
TEST(number_grammar_utf16, every_code_unit_between_digits) {
    for (const std::u16string_view separator : {u".", u"\u066B"}) {
        for (char32_t code = 0; code <= 0xFFFF; ++code) {
            const char16_t c = static_cast<char16_t>(code);
            const std::u16string inside = std::u16string(u"1") + c + u"2";
            const bool inside_ok =
                (c >= u'0' && c <= u'9') || c == separator.front() || c == u'E' || c == u'e';
            ASSERT_EQ(is_numeric_text(inside, separator), inside_ok)
                << "code unit " << static_cast<unsigned>(code);
        }
    }
    EXPECT_TRUE(is_numeric_text(std::u16string_view(u" -1\u066B5E+2 "), u"\u066B"));
    EXPECT_FALSE(is_numeric_text(std::u16string_view(u"1.5"), u"\u066B"));
}

// The value of "1?2" for each byte that makes it a number.
TEST(number_grammar_bytes, value_of_a_byte_between_digits) {
    for (int code = 0; code <= 255; ++code) {
        const char c = static_cast<char>(code);
        std::string expected;
        if (c >= '0' && c <= '9') {
            expected = std::string("1") + c + "2";
        } else if (c == '.') {
            expected = "1.2";
        } else if (c == 'E' || c == 'e') {
            expected = "100";
        } else {
            continue;
        }
        const std::string text = std::string("1") + c + "2";
        SCOPED_TRACE(text);
        EXPECT_TRUE(gives_decimal([&] { return text_to_decimal(text, "."); }, expected, 0));
        EXPECT_TRUE(
            gives_double([&] { return text_to_double(text, "."); }, std::stod(expected), 0));
    }
}

// Only the characters inside the view count: nothing before or after it, and a zero byte is
// a character like any other.
TEST(number_grammar_bytes, reads_exactly_the_view) {
    const std::string buffer = "12E5x";
    const std::string_view digits_only = std::string_view(buffer).substr(0, 2);
    EXPECT_TRUE(is_numeric_text(digits_only, "."));
    EXPECT_TRUE(gives_decimal([&] { return text_to_decimal(digits_only, "."); }, "12", 0));
    EXPECT_TRUE(gives_double([&] { return text_to_double(digits_only, "."); }, 12.0, 0));

    const std::string_view open_exponent = std::string_view(buffer).substr(0, 3);
    EXPECT_FALSE(is_numeric_text(open_exponent, "."));

    const std::string_view middle = std::string_view(buffer).substr(1, 3);  // "2E5"
    EXPECT_TRUE(gives_decimal([&] { return text_to_decimal(middle, "."); }, "200000", 0));

    const std::string with_zero_byte("1\0", 2);
    EXPECT_FALSE(is_numeric_text(with_zero_byte, "."));
    expect_conversions_agree(with_zero_byte, ".", false);
    const std::string zero_byte_inside(
        "1\0"
        "2",
        3);
    EXPECT_FALSE(is_numeric_text(zero_byte_inside, "."));
}

}  // namespace
}  // namespace tallisk_test
