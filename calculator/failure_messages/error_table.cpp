#include "calculator/error_table.h"

#include <algorithm>
#include <array>

namespace tallisk {
namespace {

constexpr auto ok = failure_buttons::ok;
constexpr auto retry_cancel = failure_buttons::retry_cancel;

constexpr std::string_view out_of_memory =
    "Not enough memory. Free some memory by closing some programs and then try again.";

constexpr std::array<error_row, 64> rows{{
    {6, "Overflow.", ok},
    {7, out_of_memory, ok},
    {9, "Subscript out of range.", ok},
    {11, "Division by zero.", ok},
    {14, "Out of string space.", ok},
    {16, "Expression too complex.", ok},
    {17, "Can not perform requested operation.", retry_cancel},
    {18, "User interrupt occurred.", ok},
    {28, "Out of stack space.", ok},
    {47, "Too many DLL application clients.", ok},
    {48, "Error in loading DLL.", ok},
    {49, "Bad DLL calling convention.", ok},
    {51, "Internal error.", ok},
    {52, "Bad file name.", ok},
    {53, "File not found.", retry_cancel},
    {54, "Bad file mode.", ok},
    {55, "File already open.", retry_cancel},
    {57, "Device I/O error.", retry_cancel},
    {58, "File already exists.", retry_cancel},
    {59, "Bad record length.", ok},
    {61, "Not enough free space.", retry_cancel},
    {62, "Input past end of file.", ok},
    {63, "Bad record number.", ok},
    {67, "Too many files.", ok},
    {68, "Device unavailable.", retry_cancel},
    {70, "Permission denied.", retry_cancel},
    {71, "Disk not ready.", retry_cancel},
    {74, "Can not rename with different drive.", retry_cancel},
    {75, "Path/File access error.", retry_cancel},
    {76, "Path not found.", retry_cancel},
    {93, "Invalid pattern string.", ok},
    {298, "System DLL could not be loaded.", retry_cancel},
    {320, "Can not use character device names in specified file names.", ok},
    {321, "Invalid file format.", ok},
    {322, "Can not create necessary temporary file.", retry_cancel},
    {325, "Invalid format in resource file.", ok},
    {327, "Data value named not found.", ok},
    {328, "Illegal parameter; can not write arrays.", ok},
    {335, "Could not access system registry.", retry_cancel},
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
    {482, "Printer error.", retry_cancel},
    {483, "Printer driver does not support specified property.", ok},
    {484,
     "Problem getting printer information from the system. Make sure the printer is set up "
     "correctly.",
     retry_cancel},
    {485, "Invalid picture type.", ok},
    {486, "Can not print form image to this type of printer.", ok},
    {520, "Can not empty Clipboard.", retry_cancel},
    {521, "Can not open Clipboard.", retry_cancel},
    {735, "Can not save file to TEMP directory.", retry_cancel},
    {31001, out_of_memory, retry_cancel},
    {31036, "Error saving to file.", ok},
    {31037, "Error loading from file.", ok},
}};

// Not rows of the table: the program's own additions.
constexpr std::array<error_row, 2> added_rows{{
    {5, "Invalid procedure call or argument.", ok},
    {13, "Type mismatch.", ok},
}};

constexpr bool ascending(std::span<const error_row> table) {
    return std::is_sorted(table.begin(), table.end(), [](const error_row& a, const error_row& b) {
        return a.number < b.number;
    });
}
static_assert(ascending(rows) && ascending(added_rows));

const error_row* find_row(std::span<const error_row> table, std::int32_t number) {
    const auto row =
        std::lower_bound(table.begin(), table.end(), number,
                         [](const error_row& r, std::int32_t n) { return r.number < n; });
    return row != table.end() && row->number == number ? &*row : nullptr;
}

}  // namespace

std::span<const error_row> error_rows() noexcept {
    return rows;
}

std::span<const error_row> added_error_rows() noexcept {
    return added_rows;
}

const error_row* find_error_row(std::int32_t number) noexcept {
    return find_row(rows, number);
}

const error_row* find_added_error_row(std::int32_t number) noexcept {
    return find_row(added_rows, number);
}

}  // namespace tallisk
