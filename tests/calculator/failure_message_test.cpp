// What the failure box says for any run-time error number, in the table or not.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "calculator/error_table.h"
#include "calculator/failure_message.h"

namespace tallisk_test {
namespace {

using tallisk::failure_buttons;
using tallisk::message_for_failure;

struct message_case {
    std::int32_t number;
    std::string text;
    failure_buttons buttons;
};

class failure_message_test : public testing::TestWithParam<message_case> {};

TEST_P(failure_message_test, says_what_the_number_means) {
    const message_case& expected = GetParam();
    const tallisk::failure_message actual = message_for_failure(expected.number);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.buttons, expected.buttons);
}

constexpr auto ok = failure_buttons::ok;
constexpr auto retry = failure_buttons::retry_cancel;

INSTANTIATE_TEST_SUITE_P(numbers, failure_message_test,
                         testing::Values(
                             // Rows of the table keep their own text and buttons.
                             message_case{6, "Overflow.", ok},
                             message_case{11, "Division by zero.", ok},
                             message_case{74, "Can not rename with different drive.", retry},
                             message_case{380, "Invalid character", ok},
                             // Numbers the operations raise that the table lacks.
                             message_case{5, "Invalid procedure call or argument.", ok},
                             message_case{13, "Type mismatch.", ok},
                             // Everything else names its number, whatever its sign or size.
                             message_case{0, "Run-time error 0.", ok},
                             message_case{12, "Run-time error 12.", ok},
                             message_case{-6, "Run-time error -6.", ok},
                             message_case{31038, "Run-time error 31038.", ok},
                             message_case{INT32_MAX, "Run-time error 2147483647.", ok},
                             message_case{INT32_MIN, "Run-time error -2147483648.", ok}));

// The fallback never shadows a row: every number in the table gets exactly its row.
TEST(failure_message, every_row_is_shown_as_it_stands) {
    for (const tallisk::error_row& row : tallisk::error_rows()) {
        SCOPED_TRACE(row.number);
        const tallisk::failure_message shown = message_for_failure(row.number);
        EXPECT_EQ(shown.text, row.message);
        EXPECT_EQ(shown.buttons, row.buttons);
    }
}

// The program's own rows add to the table and change none of it.
TEST(failure_message, added_rows_stand_beside_the_table) {
    for (const tallisk::error_row& row : tallisk::added_error_rows()) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(tallisk::find_error_row(row.number), nullptr);
        EXPECT_EQ(tallisk::find_added_error_row(row.number), &row);
        EXPECT_EQ(message_for_failure(row.number).text, row.message);
    }
}

}  // namespace
}  // namespace tallisk_test
