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

// The error table's row where it has one, else the program's own added row (5 and 13). Any
// other number still gets a box with an OK button that gives the number, so that no failure
// passes for a success.
failure_message message_for_failure(std::int32_t number);

}  // namespace tallisk
