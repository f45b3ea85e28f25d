#pragma once

#include <string_view>

#include "compute/number_value.h"

namespace tallisk {

// The operation buttons' computations, from field texts to outcome; A is converted before B.
// Each either gives the outcome or raises run_time_error.

enum class binary_operation { multiply, divide, add, subtract, power, bit_and, bit_or, bit_xor };

// A is the left operand, B the right one.
number_value apply_binary_operation(binary_operation operation, std::string_view a_text,
                                    std::string_view b_text, std::string_view separator);

enum class unary_function {
    change_sign,          // text_to_decimal, times -1: a decimal value
    square,               // text_to_decimal, power 2: a double
    cube,                 // text_to_decimal, power 3: a double
    square_root,          // text_to_double, square root: a double
    decimal_square_root,  // text_to_decimal, decimal_to_double, square root (the result's Root)
    sine,                 // text_to_double, then the function: a double
    cosine,
    tangent,
};

number_value apply_unary_function(unary_function function, std::string_view text,
                                  std::string_view separator);

}  // namespace tallisk
