#pragma once

#include <cstdint>
#include <variant>

#include "compute/decimal_value.h"

namespace tallisk {

// A computation's outcome; its kind decides how it is written. Singles come only from Random.
using number_value = std::variant<decimal_value, double, float, std::int32_t>;

}  // namespace tallisk
