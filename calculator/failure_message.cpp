#include "failure_message.h"

namespace tallisk {

failure_message message_for_failure(std::int32_t number) {
    if (const error_row* row = find_error_row(number)) {
        return {std::string(row->message), row->buttons};
    }
    switch (number) {
        case 5:
            return {"Invalid procedure call or argument.", failure_buttons::ok};
        case 13:
            return {"Type mismatch.", failure_buttons::ok};
        default:
            return {"Run-time error " + std::to_string(number) + ".", failure_buttons::ok};
    }
}

}  // namespace tallisk
