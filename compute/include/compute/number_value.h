#pragma once

#include <cstdint>
#include <variant>

#include "compute/decimal_value.h"

namespace tallisk {

// The outcome of a computation together with its kind, which decides how it is written:
// a decimal value, a double, a single (only from the Random keys) or a 32-bit integer.
using number_value = std::variant<decimal_value, double, float, std::int32_t>;

}  // namespace tallisk
