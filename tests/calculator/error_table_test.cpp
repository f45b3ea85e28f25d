// The error table: number to message and buttons, exactly, for all 64 rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string_view>

#include "calculator/error_table.h"

namespace tallisk {

// Lets GoogleTest name a row in failure messages.
static void PrintTo(const error_row& row, std::ostream* out) {
    *out << row.number << " \"" << row.message << "\" "
         << (row.buttons == failure_buttons::retry_cancel ? "Retry, Cancel" : "OK");
}

}  // namespace tallisk

namespace tallisk_test {
namespace {

using tallisk::error_row;
using tallisk::failure_buttons;
using tallisk::find_error_row;

constexpr auto ok = failure_buttons::ok;
constexpr auto retry = failure_buttons::retry_cancel;

constexpr error_row expected_rows[] = {
    {6, "Overflow.", ok},
    {7, "Not enough memory. Free some memory by closing some programs and then try again.", ok},
    {9, "Subscript out of range.", ok},
    {11, "Division by zero.", ok},
    {14, "Out of string space.", ok},
    {16, "Expression too complex.", ok},
    {17, "Can not perform requested operation.", retry},
    {18, "User interrupt occurred.", ok},
    {28, "Out of stack space.", ok},
    {47, "Too many DLL application clients.", ok},
    {48, "Error in loading DLL.", ok},
    {49, "Bad DLL calling convention.", ok},
    {51, "Internal error.", ok},
    {52, "Bad file name.", ok},
    {53, "File not found.", retry},
    {54, "Bad file mode.", ok},
    {55, "File already open.", retry},
    {57, "Device I/O error.", retry},
    {58, "File already exists.", retry},
    {59, "Bad record length.", ok},
    {61, "Not enough free space.", retry},
    {62, "Input past end of file.", ok},
    {63, "Bad record number.", ok},
    {67, "Too many files.", ok},
    {68, "Device unavailable.", retry},
    {70, "Permission denied.", retry},
    {71, "Disk not ready.", retry},
    {74, "Can not rename with different drive.", retry},
    {75, "Path/File access error.", retry},
    {76, "Path not found.", retry},
    {93, "Invalid pattern string.", ok},
    {298, "System DLL could not be loaded.", retry},
    {320, "Can not use character device names in specified file names.", ok},
    {321, "Invalid file format.", ok},
    {322, "Can not create necessary temporary file.", retry},
    {325, "Invalid format in resource file.", ok},
    {327, "Data value named not found.", ok},
    {328, "Illegal parameter; can not write arrays.", ok},
    {335, "Could not access system registry.", retry},
    {336, "ActiveX component not correctly registered.", ok},
    {337, "ActiveX component not found.", ok},
    {338, "ActiveX component did not run correctly.", ok},
    {368, "The specified file is out of date. This program requires a later version.", ok},
    {380, "Invalid character", ok},
    {440, "Automation error.", ok},
    {442, "Connection to type library or object library for remote process has been lost.", ok},
    {452, "Invalid ordinal.", ok},
    {453, "Specified DLL function not found.", ok},
    {454, "Code resource not found.", ok},
    {455, "Code resource lock error.", ok},
    {460, "Invalid clipboard format.", ok},
    {461, "Specified format doesn't match format of data.", ok},
    {481, "Invalid picture.", ok},
    {482, "Printer error.", retry},
    {483, "Printer driver does not support specified property.", ok},
    {484,
     "Problem getting printer information from the system. Make sure the printer is set up "
     "correctly.",
     retry},
    {485, "Invalid picture type.", ok},
    {486, "Can not print form image to this type of printer.", ok},
    {520, "Can not empty Clipboard.", retry},
    {521, "Can not open Clipboard.", retry},
    {735, "Can not save file to TEMP directory.", retry},
    {31001, "Not enough memory. Free some memory by closing some programs and then try again.",
     retry},
    {31036, "Error saving to file.", ok},
    {31037, "Error loading from file.", ok},
};

class error_table_rows : public ::testing::TestWithParam<error_row> {};

TEST_P(error_table_rows, hold_the_exact_message_and_buttons) {
    const error_row& expected = GetParam();
    const error_row* found = find_error_row(expected.number);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->number, expected.number);
    EXPECT_EQ(found->message, expected.message);
    EXPECT_EQ(found->buttons, expected.buttons);
}

INSTANTIATE_TEST_SUITE_P(all, error_table_rows, ::testing::ValuesIn(expected_rows));

// The whole table, in order: nothing missing, nothing extra, nothing out of place.
TEST(error_table, lists_exactly_these_rows_in_ascending_order) {
    const auto rows = tallisk::error_rows();
    ASSERT_EQ(rows.size(), std::size(expected_rows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(expected_rows[i]));
        EXPECT_EQ(rows[i].number, expected_rows[i].number);
        EXPECT_EQ(rows[i].message, expected_rows[i].message);
        EXPECT_EQ(rows[i].buttons, expected_rows[i].buttons);
        if (i > 0) {
            EXPECT_LT(rows[i - 1].number, rows[i].number);
        }
        // The lookup answers with the table's own row.
        EXPECT_EQ(find_error_row(rows[i].number), &rows[i]);
    }
}

TEST(error_table, retry_and_cancel_belong_to_exactly_these_numbers) {
    const std::set<std::int32_t> expected = {17, 53,  55,  57,  58,  61,  68,  70,  71,  74,   75,
                                             76, 298, 322, 335, 482, 484, 520, 521, 735, 31001};
    std::set<std::int32_t> actual;
    for (const error_row& row : tallisk::error_rows()) {
        if (row.buttons == retry) actual.insert(row.number);
    }
    EXPECT_EQ(actual, expected);
}

TEST(error_table, seven_and_31001_share_the_message_not_the_buttons) {
    const error_row* seven = find_error_row(7);
    const error_row* other = find_error_row(31001);
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(seven->message, other->message);
    EXPECT_EQ(seven->buttons, ok);
    EXPECT_EQ(other->buttons, retry);
}

TEST(error_table, only_380_lacks_the_closing_full_stop) {
    for (const error_row& row : tallisk::error_rows()) {
        SCOPED_TRACE(row.number);
        ASSERT_FALSE(row.message.empty());
        EXPECT_EQ(row.message.back() == '.', row.number != 380);
    }
}

// 5 and 13 are not in the table, nor is any number between the rows.
TEST(error_table, has_no_row_for_other_numbers) {
    for (const std::int32_t number : {5, 13, 0, 1, -1, -6, 8, 10, 12, 56, 379, 381, 31000, 31002,
                                      31038, 65536 + 6, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(find_error_row(number), nullptr);
    }
}

}  // namespace
}  // namespace tallisk_test
