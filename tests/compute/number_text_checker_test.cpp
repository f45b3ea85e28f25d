// The number check that follows edits: after every edit it answers what reading the whole
// text answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "compute/number_text_checker.h"

namespace tallisk_test {
namespace {

using tallisk::is_numeric_text;
using tallisk::number_text_checker;

constexpr std::size_t spacing = number_text_checker::mark_spacing;

// Digits over several marks, so that edits fall before, between and after them.
std::u16string digits(std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'0' + i % 10);
    return text;
}

const std::size_t long_length = 3 * spacing + 123;

enum class at { start, middle, before_mark, mark, end };

struct edit_case {
    const char* name;
    std::u16string text;  // before the edit
    at where;
    std::size_t removed;
    std::u16string inserted;
    bool numeric;  // after the edit
};

void PrintTo(const edit_case& row, std::ostream* out) {
    *out << row.name;
}

std::size_t position_of(const edit_case& row) {
    switch (row.where) {
        case at::start:
            return 0;
        case at::middle:
            return row.text.size() / 2 + 7;
        case at::before_mark:
            return spacing - 1;
        case at::mark:
            return spacing;
        case at::end:
            return row.text.size() - row.removed;
    }
    return 0;
}

class checker_edits : public ::testing::TestWithParam<edit_case> {};

TEST_P(checker_edits, answers_as_a_whole_reading) {
    const edit_case& row = GetParam();
    for (const std::u16string_view separator : {u".", u","}) {
        number_text_checker checker;
        ASSERT_EQ(checker.check(row.text, separator), is_numeric_text(row.text, separator));
        std::u16string after = row.text;
        const std::size_t position = position_of(row);
        after.replace(position, row.removed, row.inserted);
        const bool whole = is_numeric_text(after, separator);
        EXPECT_EQ(checker.update(after, position, row.removed, row.inserted.size()), whole);
        EXPECT_EQ(checker.numeric(), whole);
        if (separator == u".") EXPECT_EQ(whole, row.numeric);
    }
}

const std::u16string long_number = digits(long_length);
const std::u16string long_decimal = u"  -" + digits(long_length) + u".25E+7 ";
const std::u16string broken_in_middle = digits(long_length / 2) + u"x" + digits(long_length / 2);
const std::u16string broken_at_start = u"x" + digits(long_length);
const std::u16string broken_at_end = digits(long_length) + u"x";

INSTANTIATE_TEST_SUITE_P(
    long_texts, checker_edits,
    ::testing::Values(
        edit_case{"digit_at_end", long_number, at::end, 0, u"7", true},
        edit_case{"backspace_at_end", long_number, at::end, 1, u"", true},
        edit_case{"letter_at_end", long_number, at::end, 0, u"x", false},
        edit_case{"point_at_end", long_number, at::end, 0, u".", true},
        edit_case{"exponent_at_end", long_number, at::end, 0, u"E", false},
        edit_case{"blank_at_end", long_number, at::end, 0, u" ", true},
        edit_case{"digit_in_middle", long_number, at::middle, 0, u"7", true},
        edit_case{"letter_in_middle", long_number, at::middle, 0, u"x", false},
        edit_case{"blank_in_middle", long_number, at::middle, 0, u" ", false},
        edit_case{"point_in_middle", long_number, at::middle, 0, u".", true},
        edit_case{"two_points", long_decimal, at::middle, 0, u".", false},
        edit_case{"digit_at_start", long_number, at::start, 0, u"7", true},
        edit_case{"sign_at_start", long_number, at::start, 0, u"-", true},
        edit_case{"letter_at_start", long_number, at::start, 0, u"x", false},
        edit_case{"first_digit_goes", long_number, at::start, 1, u"", true},
        edit_case{"letter_before_a_mark", long_number, at::before_mark, 1, u"x", false},
        edit_case{"exponent_on_a_mark", long_number, at::mark, 1, u"E", true},
        edit_case{"exponent_sign_goes", long_decimal, at::end, 5, u"7 ", true},
        edit_case{"sign_goes", long_decimal, at::start, 3, u"", true},
        edit_case{"all_but_one_goes", long_number, at::start, long_length - 1, u"", true},
        edit_case{"all_goes", long_number, at::start, long_length, u"", false},
        edit_case{"long_insert_in_middle", long_number, at::middle, 0, digits(2 * spacing + 5),
                  true},
        edit_case{"letter_replaced", broken_in_middle, at::middle, 1, u"5", false},
        edit_case{"letter_removed", broken_in_middle, at::mark, spacing, u"", true},
        edit_case{"first_letter_removed", broken_at_start, at::start, 1, u"", true},
        edit_case{"last_letter_removed", broken_at_end, at::end, 1, u"", true},
        edit_case{"digit_after_letter", broken_at_end, at::end, 0, u"1", false},
        edit_case{"digit_before_letter", broken_at_start, at::start, 0, u"1", false}));

// Random edits of random lengths anywhere, each checked against a whole reading, with each
// separator the checker follows and one that it reads whole.
TEST(checker_random_edits, answer_as_a_whole_reading_after_every_edit) {
    const std::u16string alphabet = u"0123456789012345678901234567890123456789 +-.,Eex";
    for (const std::u16string_view separator : {u".", u",", u"", u"ab"}) {
        std::mt19937 random(12345);
        auto pick = [&](std::size_t below) {
            return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
        };
        std::u16string text = digits(2 * spacing);
        number_text_checker checker;
        checker.check(text, separator);
        int numeric_answers = 0;
        for (int step = 0; step < 1500; ++step) {
            const std::size_t position = pick(text.size() + 1);
            const std::size_t long_edit = spacing + 300;
            const std::size_t removed =
                std::min(text.size() - position, pick(10) == 0 ? pick(long_edit) : pick(3));
            std::u16string inserted;
            const std::size_t count = pick(10) == 0 ? pick(long_edit) : pick(3);
            // Mostly digits, so that the text is often a number and edits can restore one.
            for (std::size_t i = 0; i < count; ++i) {
                inserted += pick(50) < 48 ? static_cast<char16_t>(u'0' + pick(10))
                                          : alphabet[pick(alphabet.size())];
            }
            text.replace(position, removed, inserted);
            const bool whole = is_numeric_text(text, separator);
            ASSERT_EQ(checker.update(text, position, removed, inserted.size()), whole)
                << "step " << step << " at " << position << " of " << text.size();
            ASSERT_LE(checker.marks_held(), text.size() + 1) << "step " << step;
            numeric_answers += whole;
            // Now and then a blank or letter goes, so that numbers come back.
            if (pick(3) == 0) {
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] >= u'0' && text[i] <= u'9') continue;
                    text.erase(i, 1);
                    ASSERT_EQ(checker.update(text, i, 1, 0), is_numeric_text(text, separator))
                        << "step " << step << " removing at " << i;
                    break;
                }
            }
        }
        EXPECT_GT(numeric_answers, 0) << "no edit made a number";
    }
}

// Typing and deleting the same character again and again, as in a field cleared and refilled,
// holds no more marks than the text has positions.
TEST(checker_random_edits, repeated_edits_at_one_place_hold_few_marks) {
    for (const std::u16string start : {std::u16string(), std::u16string(u"12"), digits(spacing)}) {
        std::u16string text = start;
        number_text_checker checker;
        checker.check(text, u".");
        for (int round = 0; round < 64; ++round) {
            text.insert(0, u"7");
            EXPECT_TRUE(checker.update(text, 0, 0, 1));
            text.erase(0, 1);
            EXPECT_EQ(checker.update(text, 0, 1, 0), !text.empty());
            ASSERT_LE(checker.marks_held(), text.size() / spacing + 3)
                << "from " << start.size() << ", round " << round;
        }
    }
}

// A new check forgets the text before it, and takes the new separator.
TEST(checker_random_edits, a_new_check_starts_over) {
    number_text_checker checker;
    const std::u16string comma_number = digits(long_length) + u",5";
    EXPECT_FALSE(checker.check(comma_number, u"."));
    EXPECT_TRUE(checker.check(comma_number, u","));
    std::u16string text = comma_number + u"5";
    EXPECT_TRUE(checker.update(text, comma_number.size(), 0, 1));
    EXPECT_FALSE(checker.check(u"", u","));
}

}  // namespace
}  // namespace tallisk_test
