#pragma once

#include <cstdint>
#include <string>

#include "calculator/error_table.h"

namespace tallisk {

// What the failure box says for a run-time error number, and its buttons.
struct failure_message {
    std::string text;
    failure_buttons buttons;
};

// The table's row, else an added row (5, 13); any other number still gets an OK box naming
// it, so that no failure passes for a success.
failure_message message_for_failure(std::int32_t number);

}  // namespace tallisk
