/*
 * Turns an operation and its operand texts into a typed outcome by converting the texts, then
 * calling the matching arithmetic function. That function's return type selects the variant's
 * alternative, and so how the outcome is later written. Nothing is caught here: errors from
 * conversion and arithmetic alike reach the caller.
 */
#include "compute/operations.h"

#include "compute/arithmetic.h"
#include "compute/conversions.h"

namespace tallisk {

number_value apply_binary_operation(binary_operation operation, std::string_view a_text,
                                    std::string_view b_text, std::string_view separator) {
    // A before B, both before the operation.
    const decimal_value a = text_to_decimal(a_text, separator);
    // Converting both first means a malformed A over a zero B raises 13, not 11.
    const decimal_value b = text_to_decimal(b_text, separator);
    switch (operation) {
        case binary_operation::multiply:
            return multiply(a, b);
        case binary_operation::divide:
            return divide(a, b);
        case binary_operation::add:
            return add(a, b);
        case binary_operation::subtract:
            return subtract(a, b);
        case binary_operation::power:
            // Two decimal arguments select the general overload, so the outcome is a double,
            // unlike the decimal cases above.
            return power(a, b);
        case binary_operation::bit_and:
            return bitwise_and(a, b);
        case binary_operation::bit_or:
            return bitwise_or(a, b);
        case binary_operation::bit_xor:
            return bitwise_xor(a, b);
    }
    // Reached only for a value naming no enumerator; the result is then the variant's first
    // alternative, a decimal zero.
    return {};
}

number_value apply_unary_function(unary_function function, std::string_view text,
                                  std::string_view separator) {
    switch (function) {
        case unary_function::change_sign:
            return change_sign(text_to_decimal(text, separator));
        case unary_function::square:
            return power(text_to_decimal(text, separator), 2);
        case unary_function::cube:
            return power(text_to_decimal(text, separator), 3);
        case unary_function::square_root:
            return square_root(text_to_double(text, separator));
        case unary_function::decimal_square_root:
            // Going through a decimal narrows the range: 1E+40 raises 6 here, while square_root
            // accepts it.
            return square_root(decimal_to_double(text_to_decimal(text, separator)));
        case unary_function::sine:
            return sine(text_to_double(text, separator));
        case unary_function::cosine:
            return cosine(text_to_double(text, separator));
        case unary_function::tangent:
            return tangent(text_to_double(text, separator));
    }
    return {};
}

}  // namespace tallisk
