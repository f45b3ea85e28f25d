#include "calculator/failure_message.h"

namespace tallisk {

failure_message message_for_failure(std::int32_t number) {
    const error_row* row = find_error_row(number);
    if (row == nullptr) row = find_added_error_row(number);
    if (row != nullptr) return {std::string(row->message), row->buttons};
    return {"Run-time error " + std::to_string(number) + ".", failure_buttons::ok};
}

}  // namespace tallisk
