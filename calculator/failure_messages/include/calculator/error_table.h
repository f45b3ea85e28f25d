#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/failure_buttons.h"

namespace tallisk {

// One row of the table that turns a run-time error number into what the failure box shows.
struct error_row {
    std::int32_t number;
    std::string_view message;
    failure_buttons buttons;
};

// All rows, in ascending order of number.
std::span<const error_row> error_rows() noexcept;

// The row for a number, or nullptr when the table has none.
const error_row* find_error_row(std::int32_t number) noexcept;

// The program's own rows, kept apart from the table: numbers that its operations raise and
// that the table lacks (5 for an invalid argument, 13 for a text that is no number), so that
// such a failure is named rather than shown as a bare number. In ascending order of number.
std::span<const error_row> added_error_rows() noexcept;
const error_row* find_added_error_row(std::int32_t number) noexcept;

}  // namespace tallisk
