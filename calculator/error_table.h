#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "failure_buttons.h"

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

}  // namespace tallisk
