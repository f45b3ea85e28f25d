#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/failure_buttons.h"

namespace tallisk {

// One row mapping a run-time error number to what the failure box shows.
struct error_row {
    std::int32_t number;
    std::string_view message;
    failure_buttons buttons;
};

// Ascending by number.
std::span<const error_row> error_rows() noexcept;

// nullptr when the table has no row.
const error_row* find_error_row(std::int32_t number) noexcept;

// The program's own rows for numbers the table lacks (5 invalid argument, 13 not a number),
// so those failures are named. Ascending by number.
std::span<const error_row> added_error_rows() noexcept;
const error_row* find_added_error_row(std::int32_t number) noexcept;

}  // namespace tallisk
